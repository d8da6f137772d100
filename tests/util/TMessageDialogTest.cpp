/*
 * Tests modal message boxes built by a dialog object, driving each box from a ModalScript. Each
 * script step gets the shown form, reads or checks it, and closes it by pressing a button, asking
 * the window to close or setting a modal result. Helpers find a button by its exact caption and
 * the first label among the form's components, and Show maps a Box value to the dialog call that
 * shows it. Before each test the fixture adds one 120 by 120 filled bitmap to an image list for
 * the picture box, and frees the list afterwards.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fmx/TApplication.h"
#include "fmx/TBitmap.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/TCustomButton.h"
#include "fmx/TForm.h"
#include "fmx/TImage.h"
#include "fmx/TLabel.h"
#include "fmx/TTimer.h"
#include "pack/tzkimagelist_class.h"
#include "support/GuiTest.h"
#include "support/ModalScript.h"
#include "util/TMessageDialog.h"
#include "util/TShortcutMaker.h"

namespace {

// Compares captions exactly, '&' accelerator included, and returns null when no owned component is
// a button with that caption.
TCustomButton* ButtonOf(TCommonCustomForm* form, const UnicodeString& caption) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* button = dynamic_cast<TCustomButton*>(form->Components(i));
    if (button != nullptr && button->Text() == caption) return button;
  }
  return nullptr;
}

// Returns the first label in component order; in the picture box the image comes first, so this
// still finds the text label.
TLabel* LabelOf(TCommonCustomForm* form) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    if (auto* label = dynamic_cast<TLabel*>(form->Components(i))) return label;
  }
  return nullptr;
}

// A missing button records a failure instead of being dereferenced.
ModalScript::Step Press(const char* caption) {
  return [caption](TCommonCustomForm* form) {
    TCustomButton* button = ButtonOf(form, caption);
    EXPECT_NE(button, nullptr) << "no button " << caption;
    if (button != nullptr) button->Click();
    return true;
  };
}

// The close button of the title bar.
bool CloseWindow(TCommonCustomForm* form) {
  // Goes through the form's close request so the box ends without any button having set a result.
  form->WindowCloseRequested();
  return true;
}

// Keeps the caption and label text of the box it runs on.
ModalScript::Step Read(UnicodeString* caption, UnicodeString* text) {
  // Captures the two pointers by value; the caller's strings must outlive the step.
  return [=](TCommonCustomForm* form) {
    *caption = form->Caption();
    TLabel* label = LabelOf(form);
    *text = label != nullptr ? label->Text() : UnicodeString("<no label>");
    return true;
  };
}

enum class Box { YesNo, NoYes, Ok, OkCentered, Picture };

// -99 is reached only for a value outside Box, and no case expects it.
int Show(TMessageDialog* dialog, Box box, TCustomImageList* images = nullptr, int index = 0) {
  switch (box) {
    case Box::YesNo:
      return dialog->AskYesNo("Title", "Text");
    case Box::NoYes:
      return dialog->AskNoYes("Title", "Text");
    case Box::Ok:
      return dialog->ShowOk("Title", "Text");
    case Box::OkCentered:
      return dialog->ShowOkCentered("Title", "Text");
    case Box::Picture:
      return dialog->AskYesNoWithImage("Title", "Text", images, index);
  }
  return -99;
}

class MessageDialogTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Created per test, so every test starts with exactly one picture at index 0.
    images_ = new TzkImageList(nullptr);
    TBitmap picture(120, 120);
    // An opaque fill makes the bitmap non-empty, which the uninstall test relies on to tell a
    // shown picture from none.
    picture.Clear(0xFF3060C0);
    images_->Add(&picture);
  }
  void TearDown() override {
    delete images_;
    GuiTest::TearDown();
  }
  TzkImageList* images_ = nullptr;
};

}  // namespace

// YesNo returns 0 for Yes and 1 for No or close; NoYes reverses this; both Ok boxes return 1 for
// Ok and 0 for close. The picture box answers like YesNo.
TEST_F(MessageDialogTest, EachBoxReturnsWhatItsClosingMeans) {
  const char* kTitleBar = nullptr;
  struct Case {
    Box box;
    const char* press;  // null: the title bar's close
    int expected;
  } cases[] = {
      {Box::YesNo, "&Yes", 0},      {Box::YesNo, "&No", 1},
      {Box::YesNo, kTitleBar, 1},   {Box::NoYes, "&Yes", 1},
      {Box::NoYes, "&No", 0},       {Box::NoYes, kTitleBar, 0},
      {Box::Ok, "&Ok", 1},          {Box::Ok, kTitleBar, 0},
      {Box::OkCentered, "&Ok", 1},  {Box::OkCentered, kTitleBar, 0},
      {Box::Picture, "&Yes", 0},    {Box::Picture, "&No", 1},
      {Box::Picture, kTitleBar, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << static_cast<int>(c.box) << " "
                                    << (c.press ? c.press : "close"));
    // One single-step script per case, either pressing the named button or closing the window.
    ModalScript script({c.press != nullptr ? Press(c.press) : ModalScript::Step(CloseWindow)});
    std::unique_ptr<TMessageDialog> dialog(new TMessageDialog());
    EXPECT_EQ(Show(dialog.get(), c.box, images_), c.expected);
  }
}

TEST_F(MessageDialogTest, BoxesHaveTheirPlacesSizesAndTabOrder) {
  struct Control {
    const char* className;
    float x, y, width, height;
    const char* text;  // null for the picture
    int tabOrder;      // -2: not checked
    const char* name;
    TModalResult modalResult;
  };
  struct Layout {
    Box box;
    int width, height;
    TFmxFormBorderStyle border;
    std::vector<Control> controls;
  };
  // The picture box is expected to keep a plain form's border style, unlike the Single border of
  // the others.
  const TFmxFormBorderStyle defaultBorder = TForm(nullptr).BorderStyle();
  // The centred label stands in the middle of the 366 x 162 client area.
  const Layout layouts[] = {
      {Box::YesNo,
       360,
       132,
       TFmxFormBorderStyle::Single,
       {{"TzkLabel", 8, 16, 332, 70, "Text", -2, "", mrNone},
        {"TzkButton", 92, 60, 80, 22, "&Yes", 1, "", mrYes},
        {"TzkButton", 179, 60, 80, 22, "&No", 0, "pBtnNo", mrNo}}},
      {Box::NoYes,
       360,
       132,
       TFmxFormBorderStyle::Single,
       {{"TzkLabel", 8, 16, 332, 70, "Text", -2, "", mrNone},
        {"TzkButton", 92, 60, 80, 22, "&No", 0, "pBtnNo", mrNo},
        {"TzkButton", 179, 60, 80, 22, "&Yes", 1, "", mrYes}}},
      {Box::Ok,
       366,
       132,
       TFmxFormBorderStyle::Single,
       {{"TzkLabel", 8, 16, 332, 70, "Text", -2, "", mrNone},
        {"TzkButton", 132, 60, 80, 22, "&Ok", 0, "pBtnOk", mrYes}}},
      {Box::OkCentered,
       366,
       162,
       TFmxFormBorderStyle::Single,
       // Centred in the client area: 366 x 162 less Windows 10's frame (16 x 39) is 350 x 123.
       {{"TzkLabel", 9, 26.5f, 332, 70, "Text", -2, "", mrNone},
        {"TzkButton", 150, 50, 80, 22, "&Ok", 0, "pBtnOk", mrYes}}},
      {Box::Picture,
       450,
       172,
       defaultBorder,
       {{"TzkImage", 18, 16, 89, 81, nullptr, -2, "", mrNone},
        {"TzkLabel", 136, 16, 281, 49, "Text", -2, "", mrNone},
        {"TzkButton", 200, 94, 80, 22, "&Yes", 1, "", mrYes},
        {"TzkButton", 287, 94, 80, 22, "&No", 0, "", mrNo}}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(testing::Message() << "box " << static_cast<int>(layout.box));
    // The only step checks the form and each component in order, then ends the box with mrNo.
    ModalScript script({[&](TCommonCustomForm* form) {
      EXPECT_EQ(form->Caption(), UnicodeString("Title"));
      EXPECT_EQ(form->Width(), layout.width);
      EXPECT_EQ(form->Height(), layout.height);
      EXPECT_EQ(form->BorderStyle(), layout.border);
      EXPECT_EQ(form->Position(), TFormPosition::ScreenCenter);
      EXPECT_EQ(form->Owner(), Application);
      EXPECT_EQ(form->ClassName(), UnicodeString("TForm"));
      EXPECT_EQ(form->ComponentCount(), static_cast<int>(layout.controls.size()));
      // Bounded by both counts so a count mismatch, already reported above, cannot read past the
      // table.
      for (int i = 0; i < form->ComponentCount() && i < int(layout.controls.size()); ++i) {
        const Control& want = layout.controls[i];
        SCOPED_TRACE(testing::Message() << "control " << i);
        auto* control = dynamic_cast<TControl*>(form->Components(i));
        if (control == nullptr) {
          ADD_FAILURE() << "not a control";
          continue;
        }
        EXPECT_EQ(control->ClassName(), UnicodeString(want.className));
        EXPECT_EQ(control->Parent(), form);
        EXPECT_FLOAT_EQ(control->Position()->X(), want.x);
        EXPECT_FLOAT_EQ(control->Position()->Y(), want.y);
        EXPECT_FLOAT_EQ(control->Width(), want.width);
        EXPECT_FLOAT_EQ(control->Height(), want.height);
        EXPECT_EQ(control->Name(), UnicodeString(want.name));
        // -2 skips the check, which the label and image rows use.
        if (want.tabOrder != -2) {
          EXPECT_EQ(control->TabOrder(), want.tabOrder);
        }
        if (auto* button = dynamic_cast<TCustomButton*>(control)) {
          EXPECT_EQ(button->Text(), UnicodeString(want.text));
          EXPECT_EQ(button->ModalResult(), want.modalResult);
          EXPECT_TRUE(button->TabStop());
        }
        if (auto* label = dynamic_cast<TLabel*>(control)) {
          EXPECT_EQ(label->Text(), UnicodeString(want.text));
          EXPECT_TRUE(label->TextSettings()->WordWrap());
          EXPECT_FALSE(label->AutoSize());
        }
      }
      form->SetModalResult(mrNo);
      return true;
    }});
    std::unique_ptr<TMessageDialog> dialog(new TMessageDialog());
    Show(dialog.get(), layout.box, images_);
  }
}

// The two steps run in the order of the two calls below: the first reads the ShowOk label, the
// second the ShowOkCentered label. The starting values differ from the expected ones, so a step
// that never ran fails.
TEST_F(MessageDialogTest, StandardLabelIsTopLeftAlignedAndCentredLabelIsAlignedCenter) {
  TTextAlign horz = TTextAlign::Center, vert = TTextAlign::Center;
  TAlignLayout standardAlign = TAlignLayout::Client, centredAlign = TAlignLayout::None;
  ModalScript script({[&](TCommonCustomForm* form) {
                        horz = LabelOf(form)->TextSettings()->HorzAlign();
                        vert = LabelOf(form)->TextSettings()->VertAlign();
                        standardAlign = LabelOf(form)->Align();
                        return Press("&Ok")(form);
                      },
                      [&](TCommonCustomForm* form) {
                        centredAlign = LabelOf(form)->Align();
                        return Press("&Ok")(form);
                      }});
  TMessageDialog dialog;
  dialog.ShowOk("t", "x");
  dialog.ShowOkCentered("t", "x");
  EXPECT_EQ(horz, TTextAlign::Leading);
  EXPECT_EQ(vert, TTextAlign::Leading);
  EXPECT_EQ(standardAlign, TAlignLayout::None);
  EXPECT_EQ(centredAlign, TAlignLayout::Center);
}

// Both yes/no boxes focus No whatever its place, and the Ok boxes focus Ok.
TEST_F(MessageDialogTest, FirstActivationFocusesTheDefaultButton) {
  struct Case {
    Box box;
    const char* focused;
  } cases[] = {{Box::YesNo, "&No"}, {Box::NoYes, "&No"}, {Box::Ok, "&Ok"}, {Box::OkCentered, "&Ok"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focused);
    bool focused = false;
    ModalScript script({[&](TCommonCustomForm* form) {
      // The step does nothing and returns false while the form is inactive, so focus is read only
      // once the box is active.
      if (!form->Active()) return false;
      focused = ButtonOf(form, c.focused)->IsFocused();
      form->SetModalResult(mrNo);
      return true;
    }});
    TMessageDialog dialog;
    Show(&dialog, c.box);
    EXPECT_TRUE(focused);
  }
}

// Once the default button has been focused, activations of this or any later box of the same object leave
// the focus where the user put it.
TEST_F(MessageDialogTest, LaterActivationsLeaveTheFocusAlone) {
  // Moves focus to Yes, then deactivates and reactivates the form; Yes must still hold focus
  // afterwards.
  auto moveToYesAndReactivate = [](bool* yesKeptFocus) {
    return [yesKeptFocus](TCommonCustomForm* form) {
      if (!form->Active()) return false;
      ButtonOf(form, "&Yes")->SetFocus();
      form->WindowDeactivated();
      form->WindowActivated();
      *yesKeptFocus = ButtonOf(form, "&Yes")->IsFocused();
      form->SetModalResult(mrNo);
      return true;
    };
  };
  bool firstBox = false, secondBox = false;
  // One step per box, both shown in turn by the same dialog object.
  ModalScript script({moveToYesAndReactivate(&firstBox), moveToYesAndReactivate(&secondBox)});
  TMessageDialog dialog;
  dialog.AskYesNo("t", "first");
  dialog.AskNoYes("t", "second");
  EXPECT_TRUE(firstBox);
  EXPECT_TRUE(secondBox);
}

// A second dialog object is handed the live form to show that focusing works once per object.
TEST_F(MessageDialogTest, HandlerFocusesOnlyOnceAndIgnoresAMissingSender) {
  bool movedByFreshObject = false, keptAfterwards = false;
  ModalScript script({[&](TCommonCustomForm* form) {
    TCustomButton* yes = ButtonOf(form, "&Yes");
    TCustomButton* no = ButtonOf(form, "&No");
    TMessageDialog other;
    other.FocusNoButton(nullptr);  // must not use up the object's one focusing
    yes->SetFocus();
    // The first real call moves focus from Yes to No.
    other.FocusNoButton(form);
    movedByFreshObject = no->IsFocused();
    yes->SetFocus();
    // The second call on the same object must leave Yes focused.
    other.FocusNoButton(form);
    keptAfterwards = yes->IsFocused();
    form->SetModalResult(mrNo);
    return true;
  }});
  TMessageDialog dialog;
  dialog.AskYesNo("t", "x");
  EXPECT_TRUE(movedByFreshObject);
  EXPECT_TRUE(keptAfterwards);
}

// Texts are joined exactly: an empty operation string leaves two spaces, and an empty caption and
// text give an empty box. Each box returns 1 when Ok is pressed.
TEST_F(MessageDialogTest, FixedTextMessagesJoinTheirTextsExactly) {
  struct Case {
    std::function<int(TMessageDialog&)> show;
    const char* caption;
    const char* text;
  } cases[] = {
      {[](TMessageDialog& d) { return d.ShowError("T", "Plain text"); }, "T", "Plain text"},
      {[](TMessageDialog& d) { return d.ShowFileNotExists("T", "C:\\a b.txt"); }, "T",
       "The file C:\\a b.txt not exists"},
      {[](TMessageDialog& d) { return d.ShowDirectoryNotExists("T", "C:\\d"); }, "T",
       "The directory C:\\d not exists"},
      {[](TMessageDialog& d) { return d.ShowDirectoryNotCreated("T", "C:\\d"); }, "T",
       "The directory C:\\d could not be created"},
      {[](TMessageDialog& d) { return d.ShowOpenDirectoryError("T", "C:\\d"); }, "T",
       "Error opening directory: C:\\d"},
      {[](TMessageDialog& d) { return d.ShowShellExecuteError("Kelvory", "runas", "C:\\setup.exe"); },
       "Kelvory", "Shellexecute error runas C:\\setup.exe"},
      {[](TMessageDialog& d) { return d.ShowShellExecuteError("Kelvory", "", "C:\\setup.exe"); }, "Kelvory",
       "Shellexecute error  C:\\setup.exe"},
      {[](TMessageDialog& d) { return d.ShowOk("", ""); }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UnicodeString caption, text;
    ModalScript script({Read(&caption, &text), Press("&Ok")});
    TMessageDialog dialog;
    EXPECT_EQ(c.show(dialog), 1);
    EXPECT_EQ(caption, UnicodeString(c.caption));
    EXPECT_EQ(text, UnicodeString(c.text));
  }
}

TEST_F(MessageDialogTest, LongTextWrapsInsideTheFixedLabel) {
  UnicodeString longText;
  // Sixty repetitions make a text far longer than one line of the label.
  for (int i = 0; i < 60; ++i) longText += "wrapping words ";
  bool checked = false;
  ModalScript script({[&](TCommonCustomForm* form) {
    TLabel* label = LabelOf(form);
    // The label keeps the whole text and its fixed 332 by 70 size; the form stays 360 by 132.
    EXPECT_EQ(label->Text(), longText);
    EXPECT_FLOAT_EQ(label->Width(), 332);
    EXPECT_FLOAT_EQ(label->Height(), 70);
    EXPECT_EQ(form->Width(), 360);
    EXPECT_EQ(form->Height(), 132);
    checked = true;
    return Press("&Yes")(form);
  }});
  TMessageDialog dialog;
  EXPECT_EQ(dialog.AskYesNo("t", longText), 0);
  EXPECT_TRUE(checked);
}

TEST_F(MessageDialogTest, ConfirmUninstallAsksThePictureQuestionForTheProduct) {
  UnicodeString caption, text;
  bool pictureShown = false;
  ModalScript script({[&](TCommonCustomForm* form) {
                        // Component 0 must be the image, with a non-empty bitmap from the
                        // fixture's list.
                        auto* image = dynamic_cast<TImage*>(form->Components(0));
                        pictureShown = image != nullptr && !image->Bitmap()->IsEmpty();
                        return true;
                      },
                      Read(&caption, &text), Press("&Yes")});
  TMessageDialog dialog;
  EXPECT_EQ(dialog.ConfirmUninstall("Kelvory", images_, 0), 0);
  EXPECT_EQ(caption, UnicodeString("Kelvory uninstaller"));
  EXPECT_EQ(text, UnicodeString("Are you sure you want to completely remove the Kelvory software and all its "
                                "components from this operating system?"));
  EXPECT_TRUE(pictureShown);
}

TEST_F(MessageDialogTest, PictureQuestionWithoutAPictureStillAsks) {
  struct Case {
    bool withList;
    int index;
  } cases[] = {{true, 1}, {true, -1}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withList << " " << c.index);
    bool empty = false;
    ModalScript script({[&](TCommonCustomForm* form) {
                          empty = dynamic_cast<TImage*>(form->Components(0))->Bitmap()->IsEmpty();
                          return true;
                        },
                        Press("&No")});
    TMessageDialog dialog;
    EXPECT_EQ(dialog.AskYesNoWithImage("t", "question", c.withList ? images_ : nullptr, c.index), 1);
    EXPECT_TRUE(empty);
  }
}

TEST_F(MessageDialogTest, DiscardMessageShowsNothing) {
  TMessageDialog dialog;
  // Runs with no script and expects 0.
  EXPECT_EQ(dialog.DiscardMessage("anything"), 0);
}

// Both shortcut errors return 0, whether Ok is pressed or the window closed, and both boxes are
// 162 high. The default error uses the caption "Shortcut" and repeats the prefix phrase as its
// text.
TEST_F(MessageDialogTest, ShortcutErrorsUseTheCentredBox) {
  struct Case {
    std::function<int(TShortcutMaker&)> show;
    const char* press;  // null: the title bar's close
    const char* caption;
    const char* text;
  } cases[] = {
      {[](TShortcutMaker& m) { return m.ShowShortcutError("Links", "C:\\a.lnk"); }, "&Ok", "Links",
       "Error creating the shortcut:C:\\a.lnk"},
      {[](TShortcutMaker& m) { return m.ShowDefaultShortcutError(); }, nullptr, "Shortcut",
       "Error creating the shortcut:Error creating the shortcut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UnicodeString caption, text;
    float height = 0;
    ModalScript script({Read(&caption, &text),
                        [&](TCommonCustomForm* form) {
                          // Read inside a step, while the form exists; the script's third step
                          // then closes the box.
                          height = static_cast<float>(form->Height());
                          return true;
                        },
                        c.press != nullptr ? Press(c.press) : ModalScript::Step(CloseWindow)});
    TShortcutMaker maker;
    EXPECT_EQ(c.show(maker), 0);
    EXPECT_EQ(caption, UnicodeString(c.caption));
    EXPECT_EQ(text, UnicodeString(c.text));
    EXPECT_FLOAT_EQ(height, 162);
  }
}
