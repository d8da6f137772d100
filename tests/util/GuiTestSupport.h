#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "TApplication.h"
#include "TCommonCustomForm.h"
#include "TTimer.h"

// A test with the application object up; it fails when a test leaves a form behind.
class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Application->Initialize(); }
  void TearDown() override {
    Application->ProcessMessages();
    EXPECT_EQ(TCommonCustomForm::InstanceCount(), 0) << "a form was left behind";
  }
};

// Drives modal loops from a timer that runs inside them. Each step runs on the innermost modal form once
// one is up; a step that returns false is tried again on the next tick. A step that never completes
// fails the test and closes the form, so a broken box cannot hang the run.
class ModalScript {
 public:
  using Step = std::function<bool(TCommonCustomForm*)>;

  explicit ModalScript(std::vector<Step> steps, std::vector<TComponent*> owners = {})
      : steps_(std::move(steps)), owners_(std::move(owners)), timer_(new TTimer(nullptr)) {
    owners_.push_back(Application);
    timer_->SetInterval(10);
    timer_->OnTimer = [this](TObject*) { Tick(); };
    timer_->SetEnabled(true);
  }
  ~ModalScript() { EXPECT_EQ(done_, steps_.size()) << "not every step of the script ran"; }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // The innermost modal form among the owners' forms (the one created last) that is not closing yet.
  TCommonCustomForm* ModalForm() const {
    for (TComponent* owner : owners_) {
      for (int i = owner->ComponentCount() - 1; i >= 0; --i) {
        auto* form = dynamic_cast<TCommonCustomForm*>(owner->Components(i));
        if (form != nullptr && form->IsModal() && form->ModalResult() == mrNone) return form;
      }
    }
    return nullptr;
  }

 private:
  void Tick() {
    if (done_ == steps_.size()) {
      timer_->SetEnabled(false);
      return;
    }
    TCommonCustomForm* form = ModalForm();
    if (form == nullptr) return;
    if (++tries_ > 500) {
      ADD_FAILURE() << "step " << done_ << " did not complete";
      form->SetModalResult(mrCancel);
      ++done_;
      tries_ = 0;
      return;
    }
    if (steps_[done_](form)) {
      ++done_;
      tries_ = 0;
    }
  }

  std::vector<Step> steps_;
  std::vector<TComponent*> owners_;
  std::unique_ptr<TTimer> timer_;
  std::size_t done_ = 0;
  int tries_ = 0;
};
