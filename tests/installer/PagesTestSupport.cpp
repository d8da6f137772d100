/*
 * Helpers for the page tests. ExpectLayout compares a form's controls with rows taken from a
 * layout table, and TabSequence lists a parent's children in tab order. FindForm walks the
 * ownership tree that starts at Application. AnswerMessageBoxes hands AnswerBoxes a filter that
 * skips wizard pages, so a running test can answer each message box that opens.
 */
#include "PagesTestSupport.h"

#include <algorithm>
#include <functional>

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/TControl.h"
#include "fmx/TEdit.h"
#include "fmx/TTextControl.h"
#include "fmx/TTimer.h"
#include "installer/TWizardPage.h"

// A failed ASSERT returns from this function, so the rows after a missing control or a missing
// parent are not checked.
void ExpectLayout(TCommonCustomForm* form, const std::vector<TControlRow>& rows) {
  for (const TControlRow& row : rows) {
    SCOPED_TRACE(row.Name);
    auto* control = dynamic_cast<TControl*>(form->FindComponent(row.Name));
    ASSERT_NE(control, nullptr) << "no control " << row.Name;
    EXPECT_EQ(control->ClassName(), row.ClassName);
    ASSERT_NE(control->Parent(), nullptr);
    // The tables write a control placed directly on the form as "form" and any other parent by its
    // component name.
    const UnicodeString parent =
        control->Parent() == form ? UnicodeString("form") : control->Parent()->Name();
    EXPECT_EQ(parent, row.Parent);
    EXPECT_EQ(control->Position()->X(), row.X);
    EXPECT_EQ(control->Position()->Y(), row.Y);
    // A negative width or height marks an auto-sized control, so that size is not compared.
    if (row.Width >= 0) {
      EXPECT_EQ(control->Width(), row.Width);
    }
    if (row.Height >= 0) {
      EXPECT_EQ(control->Height(), row.Height);
    }
    if (row.Text) {
      UnicodeString text;
      // A control that is neither kind fails the row. Its text then stays empty for the comparison
      // that follows.
      if (auto* textControl = dynamic_cast<TTextControl*>(control)) {
        text = textControl->Text();
      } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
        text = edit->Text();
      } else {
        ADD_FAILURE() << row.Name << " shows no text";
      }
      EXPECT_EQ(text, row.Text);
    }
  }
}

// Only direct children are listed, and a negative tab order leaves a control out. The stable sort
// keeps the children's own order when tab orders are equal, so two controls that both have tab
// order 0 appear in the order they were added.
std::vector<std::string> TabSequence(TFmxObject* parent) {
  std::vector<TControl*> controls;
  for (int i = 0; i < parent->ChildrenCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(parent->Children(i));
    if (control && control->TabOrder() >= 0) controls.push_back(control);
  }
  std::stable_sort(controls.begin(), controls.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
  std::vector<std::string> names;
  for (TControl* control : controls) names.push_back(control->Name().ToUtf8());
  return names;
}

TCommonCustomForm* FindForm(const char* className) {
  // A std::function is used so that the lambda can call itself. The search is depth-first: the
  // forms a form owns are searched before that form's next sibling, and the first match by class
  // name is returned.
  std::function<TCommonCustomForm*(TComponent*)> search = [&](TComponent* owner) -> TCommonCustomForm* {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      auto* form = dynamic_cast<TCommonCustomForm*>(owner->Components(i));
      if (!form) continue;
      if (form->ClassName() == className) return form;
      if (TCommonCustomForm* inner = search(form)) return inner;
    }
    return nullptr;
  };
  return search(Application);
}

TTimer* AnswerMessageBoxes(TModalResult answer, std::vector<std::string>* seen) {
  // Any form that is a TWizardPage is passed over. Each text the box showed is appended to *seen,
  // which must stay alive as long as the timer does.
  return AnswerBoxes([](TCommonCustomForm* box) { return dynamic_cast<TWizardPage*>(box) != nullptr; },
                     answer, [seen](const std::string& said) { seen->push_back(said); });
}
