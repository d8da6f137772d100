/*
 * Each test shows a form, sends Alt plus a letter to its window through QTest, and checks that the
 * letter marked with "&" in a control's text acts on that control. Buttons are clicked, check
 * boxes are checked and take the focus, and radio buttons are checked. The fixture builds one form
 * with a button, a check box and a radio button. It counts button clicks in clicks_, which each
 * test reads. The cases cover escaped ampersands, disabled and hidden buttons, focus, and a second
 * form that is active.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "fmx/TButton.h"
#include "fmx/TCheckBox.h"
#include "fmx/TForm.h"
#include "fmx/TRadioButton.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"

namespace {

// A shown form with one control of each kind that takes an access key.
class AccessKeyTest : public GuiTest {
 protected:
  // Each control is owned by form_ and parented to it, so deleting the form in TearDown frees all
  // three. The Y offsets of 30 and 60 keep the controls from lying on top of each other.
  void SetUp() override {
    GuiTest::SetUp();
    form_ = TForm::CreateNew(nullptr);
    button_ = new TButton(form_);
    button_->SetParent(form_);
    // The lambda captures the fixture, so it is valid only while the test runs.
    button_->OnClick = [this](TObject*) { ++clicks_; };
    check_ = new TCheckBox(form_);
    check_->SetParent(form_);
    check_->Position()->SetY(30);
    radio_ = new TRadioButton(form_);
    radio_->SetParent(form_);
    radio_->Position()->SetY(60);
  }
  void TearDown() override {
    // The form goes before the base teardown, so the base class sees no form of this test left.
    delete form_;
    GuiTest::TearDown();
  }
  // Key clicks reach only an active window, so every test that presses a key waits here first.
  void ShowAndActivate() {
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormWidgetOf(form_)));
  }
  // The access key presses the button as a click does: down, then up a moment later.
  void PressAlt(Qt::Key key) { PressAltOn(form_, key); }
  // Static so a test can aim the key at a second form; the qWait gives the delayed release time to
  // happen before the caller checks the result.
  static void PressAltOn(TCommonCustomForm* form, Qt::Key key) {
    QTest::keyClick(FormWidgetOf(form), key, Qt::AltModifier);
    QTest::qWait(kPressTime);
  }
  // Milliseconds, as qWait takes them.
  static constexpr int kPressTime = 200;

  TForm* form_ = nullptr;
  TButton* button_ = nullptr;
  TCheckBox* check_ = nullptr;
  TRadioButton* radio_ = nullptr;
  int clicks_ = 0;
};

}  // namespace

// A single "&" marks the next letter. "&&" is a literal ampersand and marks nothing, so "&&Copy"
// has no key and "Save && E&xit" answers only to X. Text without "&" has no key at all.
TEST_F(AccessKeyTest, AltWithTheMarkedLetterClicksTheButton) {
  struct Case {
    const char* text;
    Qt::Key key;
    int clicks;
  };
  const Case cases[] = {
      {"&Next", Qt::Key_N, 1},         {"&Next", Qt::Key_E, 0},         {"E&xit", Qt::Key_X, 1},
      {"Save && E&xit", Qt::Key_X, 1}, {"Save && E&xit", Qt::Key_S, 0}, {"&&Copy", Qt::Key_C, 0},
      {"Next", Qt::Key_N, 0},
  };
  ShowAndActivate();
  for (const Case& c : cases) {
    // The same button is reused for every case, so its counter is reset and its text replaced each
    // time.
    clicks_ = 0;
    button_->SetText(c.text);
    PressAlt(c.key);
    EXPECT_EQ(clicks_, c.clicks) << c.text << " with Alt+" << QTest::toString(QKeySequence(c.key));
  }
}

// The framework runs the click while it handles the key; nothing is left for the event loop to do later.
TEST_F(AccessKeyTest, TheAccessKeyActsBeforeTheKeyEventReturns) {
  button_->SetText("&Next");
  check_->SetText("Create a &desktop icon");
  radio_->SetText("For &all users");
  ShowAndActivate();
  QWidget* window = FormWidgetOf(form_);
  // No qWait follows these key clicks, so each effect must already be there when keyClick returns.
  QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(clicks_, 1);
  QTest::keyClick(window, Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(check_->IsChecked());
  EXPECT_TRUE(check_->IsFocused()) << "a check box takes the focus with its key";
  QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(radio_->IsChecked());
  // The radio button took the focus with Alt+A; the second button press must not move it.
  QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(clicks_, 2);
  EXPECT_TRUE(radio_->IsFocused()) << "a push button leaves the focus where it is";
}

TEST_F(AccessKeyTest, ADisabledOrHiddenButtonIgnoresItsAccessKey) {
  button_->SetText("&Next");
  ShowAndActivate();
  // Enabled and Visible are each turned off alone, then restored, so the key is shown to depend on
  // the state at the moment it is pressed.
  button_->SetEnabled(false);
  PressAlt(Qt::Key_N);
  EXPECT_EQ(clicks_, 0);
  button_->SetEnabled(true);
  button_->SetVisible(false);
  PressAlt(Qt::Key_N);
  EXPECT_EQ(clicks_, 0);
  button_->SetVisible(true);
  PressAlt(Qt::Key_N);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(AccessKeyTest, AccessKeysCheckBoxesAndRadioButtons) {
  check_->SetText("Create a &desktop icon");
  radio_->SetText("For &all users");
  int checkChanges = 0, radioChanges = 0;
  check_->OnChange = [&](TObject*) { ++checkChanges; };
  radio_->OnChange = [&](TObject*) { ++radioChanges; };
  ShowAndActivate();
  PressAlt(Qt::Key_D);
  EXPECT_TRUE(check_->IsChecked());
  EXPECT_EQ(checkChanges, 1);
  PressAlt(Qt::Key_A);
  EXPECT_TRUE(radio_->IsChecked());
  EXPECT_EQ(radioChanges, 1);
  // Pressing the key of a radio button that is already checked must not toggle it off.
  PressAlt(Qt::Key_A);
  EXPECT_TRUE(radio_->IsChecked()) << "the access key never clears a checked radio button";
}

TEST_F(AccessKeyTest, TheAccessKeyReachesOnlyTheActiveForm) {
  button_->SetText("&Next");
  // Both forms carry a button marked with N; only the form that is shown last and waited for is
  // active.
  TForm* other = TForm::CreateNew(nullptr);
  auto* otherButton = new TButton(other);
  otherButton->SetParent(other);
  otherButton->SetText("&Next");
  int otherClicks = 0;
  otherButton->OnClick = [&](TObject*) { ++otherClicks; };
  form_->Show();
  other->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FormWidgetOf(other)));
  PressAltOn(other, Qt::Key_N);
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(clicks_, 0);
  // The fixture frees only form_, so the second form is deleted here.
  delete other;
}
