/*
 * Checks keyboard handling on a real, active form window: Return and Enter click the focused
 * button, Return ends a modal show with that button's result, Escape acts only through a cancel
 * button, Tab leaves a memo, first focus follows tab order, and a focused combo box draws
 * differently. The fixture creates a new form with a 400x200 client area for each test and deletes
 * it in TearDown; controls are created with the form as owner and are never deleted on their own.
 * AddButton records each click by appending the button's text to clicked_. Keys are sent straight
 * to a control's widget with QTest::keyClick.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <string>

#include "GuiHelpers.h"
#include "fmx/TButton.h"
#include "fmx/TComboBox.h"
#include "fmx/TEdit.h"
#include "fmx/TForm.h"
#include "fmx/TMemo.h"
#include "fmx/TPanel.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"
#include "system/TStrings.h"

namespace {

// A form driven by keys: a user's keys go to the focused widget of the active window.
class KeyboardTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    form_ = TForm::CreateNew(nullptr);
    form_->SetClientWidth(400);
    form_->SetClientHeight(200);
  }
  void TearDown() override {
    delete form_;
    GuiTest::TearDown();
  }
  // Every button sits on the row at y 150; tabOrder sets the Tab sequence no matter the creation
  // order. The handler keeps text as a pointer, so callers pass string literals.
  TButton* AddButton(const char* text, float x, int tabOrder) {
    auto* button = new TButton(form_);
    button->SetParent(form_);
    button->SetText(text);
    button->Position()->SetX(x);
    button->Position()->SetY(150);
    button->SetTabOrder(tabOrder);
    button->OnClick = [this, text](TObject*) { clicked_ += text; };
    return button;
  }
  void ShowAndActivate() {
    form_->Show();
    // An ASSERT in a void helper returns only from the helper, so a window that never becomes
    // active fails the test while the test body goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormWidgetOf(form_)));
  }
  static void Press(TControl* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(WidgetOf(target), key, modifiers);
  }

  TForm* form_ = nullptr;
  std::string clicked_;
};

}  // namespace

TEST_F(KeyboardTest, ReturnAndEnterPressTheFocusedButtonAtOnce) {
  TButton* yes = AddButton("&Yes", 10, 1);
  TButton* no = AddButton("&No", 100, 0);
  ShowAndActivate();
  struct Case {
    TButton* focused;
    Qt::Key key;
    const char* clicked;
  } cases[] = {{no, Qt::Key_Return, "&No"}, {yes, Qt::Key_Return, "&Yes"}, {yes, Qt::Key_Enter, "&Yes"}};
  for (const Case& c : cases) {
    clicked_.clear();
    c.focused->SetFocus();
    Press(c.focused, c.key);
    // QKeySequence names the key in the failure message.
    EXPECT_EQ(clicked_, c.clicked) << QTest::toString(QKeySequence(c.key));
  }
}

TEST_F(KeyboardTest, ReturnOnTheFocusedButtonEndsTheModalShowWithItsResult) {
  TButton* yes = AddButton("&Yes", 10, 1);
  yes->SetModalResult(mrYes);
  TButton* no = AddButton("&No", 100, 0);
  no->SetModalResult(mrNo);
  // Runs inside ShowModal's loop, once the form is shown and can take focus.
  Later([&] {
    no->SetFocus();
    Press(no, Qt::Key_Return);
  });
  // A button that does not answer leaves the loop to the fallback.
  Later([&] { form_->SetModalResult(mrCancel); }, 3000);
  EXPECT_EQ(form_->ShowModal(), mrNo);
}

TEST_F(KeyboardTest, EscapeDoesNothingUnlessAButtonIsTheCancelButton) {
  TButton* ok = AddButton("&Ok", 10, 0);
  ok->SetModalResult(mrYes);
  TButton* close = AddButton("&Close", 100, 1);
  close->SetModalResult(mrOk);
  // The same buttons and form serve both passes; only the cancel flag changes, and the form is
  // shown modally twice.
  for (bool withCancel : {false, true}) {
    SCOPED_TRACE(withCancel ? "Close is the cancel button" : "no cancel button");
    clicked_.clear();
    close->SetCancel(withCancel);
    bool openAfterEscape = false;
    Later([&] {
      ok->SetFocus();
      Press(ok, Qt::Key_Escape);
      // Read straight after the key: with no cancel button, the form must still be shown with no
      // result, and the test then ends the show itself with mrAbort.
      openAfterEscape = form_->Visible() && form_->ModalResult() == mrNone;
      if (openAfterEscape) form_->SetModalResult(mrAbort);
    });
    const TModalResult result = form_->ShowModal();
    EXPECT_EQ(openAfterEscape, !withCancel);
    // With Close as cancel button, Escape clicks Close even though Ok has the focus, so the result
    // is Close's mrOk and only "&Close" is recorded.
    EXPECT_EQ(result, withCancel ? mrOk : mrAbort);
    EXPECT_EQ(clicked_, withCancel ? "&Close" : "");
  }
}

TEST_F(KeyboardTest, TabAndShiftTabLeaveAMemoWithoutTypingIntoIt) {
  TButton* before = AddButton("&Before", 10, 0);
  auto* memo = new TMemo(form_);
  memo->SetParent(form_);
  memo->SetBounds(10, 10, 200, 100);
  memo->SetTabOrder(1);
  memo->Lines()->Add("licence");
  TButton* after = AddButton("&After", 100, 2);
  ShowAndActivate();
  memo->SetFocus();
  // Tab pressed inside a memo must move the focus on rather than insert a tab; the single
  // unchanged line checked at the end shows that nothing was typed.
  Press(memo, Qt::Key_Tab);
  EXPECT_TRUE(after->IsFocused());
  memo->SetFocus();
  // Qt reports Shift+Tab as Key_Backtab, with Shift among the modifiers.
  Press(memo, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(before->IsFocused());
  ASSERT_EQ(memo->Lines()->Count(), 1);
  EXPECT_EQ(memo->Lines()->Get(0), "licence");
}

TEST_F(KeyboardTest, AFormWithoutActivationHandlerStartsOnTheFirstControlInTabOrder) {
  // Created Yes then No, as the picture question creates them; No comes first in the tab order.
  auto* panel = new TPanel(form_);
  panel->SetParent(form_);
  panel->SetBounds(0, 0, 400, 100);
  panel->SetTabOrder(2);
  (new TEdit(panel))->SetParent(panel);
  AddButton("&Yes", 10, 1);
  TButton* no = AddButton("&No", 100, 0);
  TControl* focused = nullptr;
  // The 50 ms delay lets the modal show set its first focus before the test reads Focused from
  // inside the loop.
  Later(
      [&] {
        focused = form_->Focused();
        form_->SetModalResult(mrNo);
      },
      50);
  form_->ShowModal();
  // No has tab order 0, Yes 1 and the panel 2, so No comes before the edit inside the panel even
  // though it was created last.
  EXPECT_EQ(focused, no);
}

TEST_F(KeyboardTest, TheFirstControlInTabOrderMayBeInsideAPanel) {
  auto* panel = new TPanel(form_);
  panel->SetParent(form_);
  panel->SetBounds(0, 0, 400, 100);
  // Panel order 0 with the combo at 0 inside it puts the combo ahead of Next at 1, so the first
  // focus goes into the panel.
  panel->SetTabOrder(0);
  auto* combo = new TComboBox(panel);
  combo->SetParent(panel);
  combo->SetTabOrder(0);
  AddButton("&Next", 10, 1);
  TControl* focused = nullptr;
  Later(
      [&] {
        focused = form_->Focused();
        form_->SetModalResult(mrOk);
      },
      50);
  form_->ShowModal();
  EXPECT_EQ(focused, combo);
}

TEST_F(KeyboardTest, TheLanguageBoxShowsItsFocusMarkWhenItHasTheFocus) {
  auto* combo = new TComboBox(form_);
  combo->SetParent(form_);
  combo->SetBounds(66, 57, 200, 22);
  combo->Items()->Add("English");
  combo->Items()->Add("Spanish");
  combo->SetItemIndex(0);
  TButton* next = AddButton("&Next", 10, 1);
  ShowAndActivate();
  next->SetFocus();
  // grab renders the widget into an image; the test checks only that the focused and unfocused
  // images differ, not what the mark looks like.
  const QImage unfocused = WidgetOf(combo)->grab().toImage();
  combo->SetFocus();
  ASSERT_TRUE(combo->IsFocused());
  const QImage focused = WidgetOf(combo)->grab().toImage();
  EXPECT_NE(focused, unfocused) << "the focused box draws like the unfocused one";
}
