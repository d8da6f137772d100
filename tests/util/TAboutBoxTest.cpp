/*
 * Tests the about box and the author details it shows. Each fixture builds a TAboutBox under a
 * test-owned TComponent, with an image list that holds one picture at index 0. The tests check the
 * form's ten controls by class, place, size and text settings, and what ShowModal returns for the
 * Close button and for a window close. They also check that the box's form joins and leaves the
 * owner with the box, that a missing image leaves the picture empty, and that the link rows hand
 * their addresses to xdg-open. ModalScript drives the modal loop by running scripted steps on the
 * shown form, and ControlAt and ClickControl reach controls by their component index.
 */
#include <stdlib.h>

#include <filesystem>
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
#include "fmx/TText.h"
#include "fmx/TTimer.h"
#include "pack/tzkimagelist_class.h"
#include "pack/tzklabel_class.h"
#include "support/GuiTest.h"
#include "support/ModalScript.h"
#include "support/RunProgram.h"
#include "support/TempMachine.h"
#include "util/TAboutBox.h"
#include "util/TAuthorInfo.h"
#include "winapi/Environment.h"

namespace fs = std::filesystem;

namespace {

// Fixture shared by the about box tests. images_ is created with owner_ as its owner and has no
// delete of its own, so it goes away when TearDown deletes owner_.
class AboutBoxTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    owner_ = new TComponent(nullptr);
    images_ = new TzkImageList(owner_);
    // The list's only image sits at index 0, the index most tests pass to the box; the
    // empty-picture test uses indexes 3 and -1, which have no image.
    TBitmap picture(64, 64);
    picture.Clear(0xFF20A040);
    images_->Add(&picture);
  }
  void TearDown() override {
    delete owner_;
    GuiTest::TearDown();
  }
  // Counts only those components of owner_ that are forms, so a test can watch the box's form
  // appear under the owner and disappear when the box is destroyed.
  int FormsOfOwner() const {
    int forms = 0;
    for (int i = 0; i < owner_->ComponentCount(); ++i) {
      if (dynamic_cast<TCommonCustomForm*>(owner_->Components(i)) != nullptr) ++forms;
    }
    return forms;
  }
  TComponent* owner_ = nullptr;
  TzkImageList* images_ = nullptr;
};

// Indexes follow the form's component order, for example 9 for the Close button. The result is
// null when the index is at or past ComponentCount or when the component there is not a TControl.
TControl* ControlAt(TCommonCustomForm* form, int index) {
  return index < form->ComponentCount() ? dynamic_cast<TControl*>(form->Components(index)) : nullptr;
}

// A missing control is recorded as a test failure and the click is skipped, so the step does not
// dereference null.
ModalScript::Step ClickControl(int index) {
  return [index](TCommonCustomForm* form) {
    TControl* control = ControlAt(form, index);
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->Click();
    return true;
  };
}

}  // namespace

TEST_F(AboutBoxTest, FormHoldsItsTenControlsInOrderAndPlace) {
  // Rows with a fixed height are compared with the height of a fresh TzkLabel, so the test follows
  // that class's default instead of a hard-coded number.
  const float defaultLabelHeight = TzkLabel(nullptr).Height();
  // Widths and heights marked kAuto are not compared, because they depend on the rendered text.
  constexpr float kAuto = -1;  // sized by its text
  struct Control {
    const char* className;
    float x, y, width, height;
    const char* text;  // null: not a text control
    bool autoSize;
    bool wordWrap;
  };
  // The author, mail and web rows must show exactly what TAuthorInfo returns, so the expected
  // texts are read from it here.
  UnicodeString author, mail, web;
  TAuthorInfo info(nullptr);
  info.GetAuthorName(author);
  info.GetContactEMail(mail);
  info.GetWebPage(web);
  const std::string authorText = author.ToUtf8(), mailText = mail.ToUtf8(), webText = web.ToUtf8();
  // Entries are listed in component order. The "Web Page:" row takes its autoSize and wordWrap
  // from a fresh TzkLabel, so the box must leave those two settings at their defaults.
  const Control expected[] = {
      {"TzkImage", 7, 31, 105, 105, nullptr, false, false},
      {"TzkLabel", 122, 28, 240, defaultLabelHeight, "zandrik Installer", false, true},
      {"TzkLabel", 122, 46, kAuto, kAuto, "version 1.0", true, false},
      {"TzkLabel", 122, 92, kAuto, kAuto, "Programmed by:", true, false},
      {"TzkLabel", 220, 92, kAuto, kAuto, authorText.c_str(), true, false},
      {"TzkLabel", 122, 110, kAuto, kAuto, "E-Mail:", true, false},
      {"TzkText", 220, 110, kAuto, kAuto, mailText.c_str(), true, false},
      {"TzkLabel", 122, 128, 62, defaultLabelHeight, "Web Page:", TzkLabel(nullptr).AutoSize(),
       TzkLabel(nullptr).TextSettings()->WordWrap()},
      {"TzkText", 220, 128, kAuto, kAuto, webText.c_str(), true, false},
      {"TzkButton", 154, 175, 75, 22, "&Close", false, false},
  };

  // The arguments are the title, the version text, the image list and image index 0. The version
  // label expects "version 1.0", so the box adds the "version " prefix itself.
  std::unique_ptr<TAboutBox> box(new TAboutBox(owner_, "zandrik Installer", "1.0", images_, 0));
  TForm* form = box->Form;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), owner_);
  EXPECT_EQ(form->Caption(), UnicodeString("About me"));
  EXPECT_EQ(form->Width(), 400);
  EXPECT_EQ(form->Height(), 250);
  EXPECT_EQ(form->Position(), TFormPosition::ScreenCenter);
  // The form is built hidden; it only appears through ShowModal.
  EXPECT_EQ(form->Visible(), false);
  // ASSERT rather than EXPECT, because the loop below reads indexes 0 to 9 unconditionally.
  ASSERT_EQ(form->ComponentCount(), 10);
  for (int i = 0; i < 10; ++i) {
    const Control& want = expected[i];
    SCOPED_TRACE(testing::Message() << "control " << i + 1 << " " << want.className);
    TControl* control = ControlAt(form, i);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->ClassName(), UnicodeString(want.className));
    EXPECT_EQ(control->Parent(), form);
    EXPECT_FLOAT_EQ(control->Position()->X(), want.x);
    EXPECT_FLOAT_EQ(control->Position()->Y(), want.y);
    if (want.width != kAuto) {
      EXPECT_FLOAT_EQ(control->Width(), want.width);
    }
    if (want.height != kAuto) {
      EXPECT_FLOAT_EQ(control->Height(), want.height);
    }
    // Each dynamic_cast check applies only to controls that derive from that class, so one loop
    // covers labels, link texts and the button.
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      EXPECT_EQ(label->Text(), UnicodeString(want.text));
      EXPECT_EQ(label->AutoSize(), want.autoSize);
      EXPECT_EQ(label->TextSettings()->WordWrap(), want.wordWrap);
    }
    if (auto* text = dynamic_cast<TText*>(control)) {
      EXPECT_EQ(text->Text(), UnicodeString(want.text));
      EXPECT_TRUE(text->AutoSize());
      EXPECT_EQ(text->TextSettings()->FontColor(), 0xFF0000FFu);
      EXPECT_EQ(text->TextSettings()->HorzAlign(), TTextAlign::Leading);
      EXPECT_FALSE(text->TextSettings()->WordWrap());
      EXPECT_TRUE(text->TextSettings()->Font()->Style().Contains(TFontStyle::fsUnderline));
      // Link rows must have a click handler attached; the link test below exercises it.
      EXPECT_TRUE(static_cast<bool>(text->OnClick));
    }
    if (auto* button = dynamic_cast<TCustomButton*>(control)) {
      EXPECT_EQ(button->Text(), UnicodeString(want.text));
      // The Close button ends the modal loop with mrOk through its ModalResult.
      EXPECT_EQ(button->ModalResult(), mrOk);
    }
  }
  // The 64x64 source image must end up as a 105x105 bitmap, the same size as the image control.
  auto* picture = dynamic_cast<TImage*>(ControlAt(form, 0));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Bitmap()->Width(), 105);
  EXPECT_EQ(picture->Bitmap()->Height(), 105);
}

// Each case sits in its own block, so the script and the box are destroyed before the next case
// starts.
TEST_F(AboutBoxTest, ShowModalReturnsHowTheFormWasClosed) {
  {
    ModalScript script({ClickControl(9)}, {owner_});
    std::unique_ptr<TAboutBox> box(new TAboutBox(owner_, "t", "1.0", images_, 0));
    EXPECT_EQ(box->ShowModal(), mrOk);
  }
  {
    // A window close request, instead of a button click, must end the loop with a result other
    // than mrOk.
    ModalScript script({[](TCommonCustomForm* form) {
                         form->WindowCloseRequested();
                         return true;
                       }},
                       {owner_});
    std::unique_ptr<TAboutBox> box(new TAboutBox(owner_, "t", "1.0", images_, 0));
    EXPECT_NE(box->ShowModal(), mrOk);
  }
}

// Two rounds show that a second box builds its own form and that the first round left no form
// behind under owner_.
TEST_F(AboutBoxTest, EachBoxBuildsItsOwnFormAndTakesItAlong) {
  for (int i = 0; i < 2; ++i) {
    ModalScript script({ClickControl(9)}, {owner_});
    std::unique_ptr<TAboutBox> box(new TAboutBox(owner_, "t", "1.0", images_, 0));
    EXPECT_EQ(FormsOfOwner(), 1);
    EXPECT_EQ(box->ShowModal(), mrOk);
    // Destroying the box must remove its form from owner_; the count drops from 1 to 0.
    box.reset();
    EXPECT_EQ(FormsOfOwner(), 0);
  }
}

// Index 3 is past the one-image list, -1 is negative, and the third case has no list at all. Each
// must still build all ten controls and leave only the bitmap empty.
TEST_F(AboutBoxTest, PictureIsEmptyWithoutAnImageForTheIndex) {
  struct Case {
    bool withList;
    int index;
  } cases[] = {{true, 3}, {true, -1}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withList << " " << c.index);
    std::unique_ptr<TAboutBox> box(
        new TAboutBox(owner_, "t", "1.0", c.withList ? images_ : nullptr, c.index));
    auto* picture = dynamic_cast<TImage*>(ControlAt(box->Form, 0));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Bitmap()->IsEmpty());
    EXPECT_EQ(box->Form->ComponentCount(), 10);
  }
}

// The link rows open the contact address and the web page through the desktop opener; a recording
// program stands in for it on PATH. The form stays open.
TEST_F(AboutBoxTest, LinkRowsOpenTheMailAndTheWebPage) {
  TempMachine root;
  fs::create_directories(root.Root() / "bin");
  // The recorder is copied under the name xdg-open, so the box's call to the desktop opener
  // reaches it.
  fs::copy_file(KV_ARGV_RECORDER, root.Root() / "bin" / "xdg-open");
  const fs::path record = root.Root() / "record.txt";
  // The bin directory goes in front of PATH, so it wins over any real xdg-open. An unset PATH is
  // treated as empty.
  root.SetHost("PATH", (root.Root() / "bin").string() + ":" + (getenv("PATH") ? getenv("PATH") : ""));
  // KV_ARGV_RECORD names the file the recorder writes to, which WaitForLines then reads.
  root.SetHost("KV_ARGV_RECORD", record.string());

  std::vector<std::string> mailOpened, webOpened;
  bool stayedOpen = false;
  // The returned step copies row and the target vector pointer, and takes record by reference;
  // openedBy's own parameters are gone by the time the step runs.
  auto openedBy = [&](int row, std::vector<std::string>* opened) {
    return [&, row, opened](TCommonCustomForm* form) {
      ControlAt(form, row)->Click();
      *opened = WaitForLines(record);
      // The record file is removed after each read, so the next click's WaitForLines sees only
      // that click's lines.
      fs::remove(record);
      return true;
    };
  };
  // The steps run in order: click the mail row (6), click the web row (8), then check the form and
  // close it with the Close button (9).
  ModalScript script({openedBy(6, &mailOpened), openedBy(8, &webOpened),
                      [&](TCommonCustomForm* form) {
                        // After two link clicks the form must still be visible with no modal
                        // result set, so opening a link does not close the box.
                        stayedOpen = form->Visible() && form->ModalResult() == mrNone;
                        return ClickControl(9)(form);
                      }},
                     {owner_});
  std::unique_ptr<TAboutBox> box(new TAboutBox(owner_, "t", "1.0", images_, 0));
  EXPECT_EQ(box->ShowModal(), mrOk);

  UnicodeString mail, web;
  box->AuthorInfo->GetContactEMail(mail);
  box->AuthorInfo->GetWebPage(web);
  // Each click must record exactly two lines, and the second must be the address. The mail address
  // gets a "mailto:" prefix; the web page is passed unchanged.
  ASSERT_EQ(mailOpened.size(), 2u);
  EXPECT_EQ(mailOpened[1], "mailto:" + mail.ToUtf8());
  ASSERT_EQ(webOpened.size(), 2u);
  EXPECT_EQ(webOpened[1], web.ToUtf8());
  EXPECT_TRUE(stayedOpen);
}

// Every getter fills its reference argument and returns the same text. The "previous" seed proves
// that the argument is overwritten, not appended to or left alone.
TEST(AuthorInfo, GettersCopyTheBuiltInTextsOut) {
  TAuthorInfo info(nullptr);
  using Getter = UnicodeString (TAuthorInfo::*)(UnicodeString&);
  // Pointers to members let one loop cover all seven getters with the same checks.
  const Getter getters[] = {&TAuthorInfo::GetAuthorName,  &TAuthorInfo::GetContactEMail,
                            &TAuthorInfo::GetAuthorEMail, &TAuthorInfo::GetWebPage,
                            &TAuthorInfo::GetPhone,       &TAuthorInfo::GetSocialPage,
                            &TAuthorInfo::GetSocialHandle};
  for (Getter get : getters) {
    UnicodeString out = "previous";
    const UnicodeString returned = (info.*get)(out);
    EXPECT_EQ(returned, out);
    EXPECT_FALSE(out.IsEmpty());
    EXPECT_NE(out, UnicodeString("previous"));
  }
  UnicodeString mail, web;
  info.GetContactEMail(mail);
  info.GetWebPage(web);
  // The shell opens them: an address for "mailto:" and a full web address.
  EXPECT_GT(mail.Pos("@"), 1);
  // UnicodeString::Pos is 1-based and returns 0 when the text is absent. So the check above needs
  // an '@' after the first character, and this check needs no space anywhere.
  EXPECT_EQ(mail.Pos(" "), 0);
  // SubString is also 1-based, so (1, 8) is the first eight characters.
  EXPECT_EQ(web.SubString(1, 8), UnicodeString("https://"));
}
