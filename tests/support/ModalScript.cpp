/*
 * A 10 ms timer, ticking inside whatever modal loop is running, finds the newest modal form among
 * the owners and Application and runs the current step on it until that step returns true. tries_
 * counts ticks on the current step and resets whenever a step ends; the destructor checks that all
 * steps ran.
 */
#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/TTimer.h"

ModalScript::ModalScript(std::vector<Step> steps, std::vector<TComponent*> owners)
    : steps_(std::move(steps)), owners_(std::move(owners)), timer_(new TTimer(nullptr)) {
  owners_.push_back(Application);
  timer_->SetInterval(10);
  timer_->OnTimer = [this](TObject*) { Tick(); };
  timer_->SetEnabled(true);
}

ModalScript::~ModalScript() {
  EXPECT_EQ(done_, steps_.size()) << "not every step of the script ran";
}

TCommonCustomForm* ModalScript::ModalForm() const {
  for (TComponent* owner : owners_) {
    // Walking backwards meets the latest created form first; a form with a ModalResult already set
    // is closing and is skipped.
    for (int i = owner->ComponentCount() - 1; i >= 0; --i) {
      auto* form = dynamic_cast<TCommonCustomForm*>(owner->Components(i));
      if (form != nullptr && form->IsModal() && form->ModalResult() == mrNone) return form;
    }
  }
  return nullptr;
}

void ModalScript::Tick() {
  if (done_ == steps_.size()) {
    timer_->SetEnabled(false);
    return;
  }
  TCommonCustomForm* form = ModalForm();
  if (form == nullptr) return;
  // About 500 ticks of 10 ms with a form up; the form is cancelled and the step is counted so that
  // later steps can run.
  if (++tries_ > 500) {
    ADD_FAILURE() << "step " << done_ << " did not complete";
    form->SetModalResult(mrCancel);
    ++done_;
    tries_ = 0;
    return;
  }
  // A user acts on a box once it is the active window; before that, focus and keys do not reach it.
  if (!form->Active()) return;
  if (steps_[done_](form)) {
    ++done_;
    tries_ = 0;
  }
}
