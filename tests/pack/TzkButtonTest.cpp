/*
 * Tests for TzkButton's ImageAlignment and ImageMargins properties check their default values,
 * when setting them runs a style application and realigns the "glyphstyle" resource, that margins
 * are copied by value, and how form text writes and reads both properties. TCountingButton counts
 * ApplyStyle calls so a test can see exactly when a setter reapplies the style. Glyph returns null
 * until a style has been loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "fmx/TClassBuilder.h"
#include "fmx/TForm.h"
#include "fmx/TFormWriter.h"
#include "pack/tzkbutton_class.h"
#include "support/GuiTest.h"

namespace {

// Counts the style applications of a button.
class TCountingButton : public TzkButton {
 public:
  explicit TCountingButton(TComponent* owner) : TzkButton(owner) {}
  static const TClassInfo& StaticClassInfo() {
    // Registration lets form text create a TCountingButton by its class name.
    static TClassInfo& info = RegisterFmxClass<TCountingButton, TzkButton>("TCountingButton").Info();
    return info;
  }
  int applied = 0;

 protected:
  // Counts each style application before passing it on to TzkButton.
  void ApplyStyle() override {
    ++applied;
    TzkButton::ApplyStyle();
  }
};

TControl* Glyph(TzkButton* b) {
  return dynamic_cast<TControl*>(b->FindStyleResource("glyphstyle"));
}

}  // namespace

using ZkButton = GuiTest;

TEST_F(ZkButton, StartsWithAlignmentNoneAndEmptyMargins) {
  TzkButton button(nullptr);
  EXPECT_EQ(button.ImageAlignment(), TAlignLayout::None);
  TBounds* m = button.ImageMargins();
  EXPECT_EQ(m->Rect(), TRectF(0, 0, 0, 0));
  EXPECT_EQ(m->DefaultValue(), TRectF(0, 0, 0, 0));
}

TEST_F(ZkButton, AssigningTheCurrentAlignmentDoesNothing) {
  TCountingButton button(nullptr);
  button.ApplyStyleLookup();
  int base = button.applied;
  ASSERT_NE(Glyph(&button), nullptr);
  // The glyph is moved by hand so that any realignment by the setter would show up.
  Glyph(&button)->SetAlign(TAlignLayout::Bottom);
  // None is already the current value, so no style application runs and the glyph keeps Bottom.
  button.SetImageAlignment(TAlignLayout::None);
  EXPECT_EQ(button.applied, base);
  EXPECT_EQ(Glyph(&button)->Align(), TAlignLayout::Bottom) << "no lookup, nothing aligned";
}

TEST_F(ZkButton, AnotherAlignmentAlignsTheGlyphOfALoadedStyle) {
  TCountingButton button(nullptr);
  button.ApplyStyleLookup();
  int base = button.applied;
  button.SetImageAlignment(TAlignLayout::Right);
  EXPECT_EQ(button.ImageAlignment(), TAlignLayout::Right);
  EXPECT_EQ(Glyph(&button)->Align(), TAlignLayout::Right);
  // A new alignment runs exactly one style application and aligns the glyph with it.
  EXPECT_EQ(button.applied, base + 1);
}

TEST_F(ZkButton, WithoutALoadedStyleTheValueIsStoredAndNothingIsAlignedLater) {
  TCountingButton button(nullptr);
  button.SetImageAlignment(TAlignLayout::Top);
  EXPECT_EQ(button.ImageAlignment(), TAlignLayout::Top);
  // Without a loaded style the value is still stored, and the single style application finds no
  // glyph to align.
  EXPECT_EQ(button.applied, 1) << "the style application runs all the same";
  button.ApplyStyleLookup();
  ASSERT_NE(Glyph(&button), nullptr);
  EXPECT_EQ(Glyph(&button)->Align(), TAlignLayout::None)
      << "the style application does not apply the stored value";
}

TEST_F(ZkButton, ImageMarginsAreCopiedByValue) {
  TCountingButton button(nullptr);
  TBounds mine;
  mine.SetRect(TRectF(1, 2, 3, 4));
  // Setting the margins runs one style application, and the button keeps its own copy.
  button.SetImageMargins(&mine);
  EXPECT_NE(button.ImageMargins(), &mine);
  EXPECT_EQ(button.ImageMargins()->Rect(), TRectF(1, 2, 3, 4));
  EXPECT_EQ(button.applied, 1);
  // A later change to the source object does not reach the button's copy, which keeps Left 1.
  mine.SetLeft(9);
  EXPECT_EQ(button.ImageMargins()->Left(), 1);
  button.ImageMargins()->SetLeft(7);
  EXPECT_EQ(button.applied, 1) << "changing one value of the own object runs no style application";
  EXPECT_EQ(mine.Left(), 9);
}

TEST_F(ZkButton, FormFilesCarryAlignmentNoneAndOmitLeft) {
  TCountingButton::StaticClassInfo();
  struct Case {
    TAlignLayout alignment;
    bool written;
  };
  // Left is the value left out of the form text while None is written, so reading the text back
  // gives None for Left.
  for (Case c :
       {Case{TAlignLayout::None, true}, Case{TAlignLayout::Left, false}, Case{TAlignLayout::Top, true}}) {
    TForm* form = TForm::CreateNew(nullptr);
    form->SetName("Form1");
    auto* button = new TzkButton(form);
    button->SetName("zkButton1");
    button->SetImageAlignment(c.alignment);
    button->ImageMargins()->SetTop(3);
    UnicodeString text = TFormWriter::Write(form);
    std::string s = text.ToUtf8();
    EXPECT_EQ(s.find("ImageAlignment") != std::string::npos, c.written) << s;
    EXPECT_NE(s.find("ImageMargins.Top = 3"), std::string::npos) << s;
    // Only the Top margin, set to 3, is written; Left stays 0 and is not written.
    EXPECT_EQ(s.find("ImageMargins.Left"), std::string::npos) << s;

    TForm* back = TForm::CreateNew(nullptr);
    back->LoadFromText(text, "written");
    auto* read = static_cast<TzkButton*>(back->FindComponent("zkButton1"));
    ASSERT_NE(read, nullptr);
    // This maps Left to None, since an alignment that was not written reads back as the starting
    // value None.
    TAlignLayout expected = c.alignment == TAlignLayout::Left ? TAlignLayout::None : c.alignment;
    EXPECT_EQ(read->ImageAlignment(), expected);
    EXPECT_EQ(read->ImageMargins()->Top(), 3);
    delete back;
    delete form;
  }
}

TEST_F(ZkButton, ReadingImageAlignmentNoneIntoANewButtonChangesNothing) {
  TCountingButton::StaticClassInfo();
  TForm* form = TForm::CreateNew(nullptr);
  form->LoadFromText(
      "object Form1: TForm\n  object b: TCountingButton\n    ImageAlignment = None\n    Text = '&Yes'\n  "
      "end\nend\n",
      "inline");
  auto* b = static_cast<TCountingButton*>(form->FindComponent("b"));
  ASSERT_NE(b, nullptr);
  // Reading None, the value the button already has, runs no style application, while the other
  // properties such as Text are still read.
  EXPECT_EQ(b->applied, 0);
  EXPECT_EQ(b->Text(), "&Yes");
  delete form;
}
