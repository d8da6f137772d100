/*
 * Tests of how text settings from form-file text reach the Qt widgets: the application font, the
 * horizontal alignment of button text, word wrap on check boxes and labels, whether real page
 * texts fit, and writing the settings back out. LoadForm builds each form from text, and the form
 * is shown so its styles load. The tests then check both the framework's properties and the
 * widget's grabbed picture, where InkColumns looks for dark pixels. WidgetOf results are cast to
 * TAlignedPushButton and TWrappingCheckBox, so these tests expect buttons and check boxes to be
 * backed by exactly those widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <string>

#include "fmx/TBitmap.h"
#include "fmx/TButton.h"
#include "fmx/TCheckBox.h"
#include "fmx/TForm.h"
#include "fmx/TFormWriter.h"
#include "fmx/TImageList.h"
#include "fmx/TLabel.h"
#include "fmx/TRadioButton.h"
#include "fmx/private/FmxPrivate.h"
#include "fmx/private/TAlignedPushButton.h"
#include "fmx/private/TWrappingCheckBox.h"
#include "support/GuiTest.h"

namespace {

class TextSettingsTest : public GuiTest {};

// Creates a form with no owner, so the caller must delete it, and fills it from the form-file
// text.
TForm* LoadForm(const char* text) {
  TForm* form = TForm::CreateNew(nullptr);
  form->LoadFromText(UnicodeString::FromUtf8(text), "test");
  return form;
}

// The columns of a widget's picture that hold text (dark pixels), between rows top and bottom.
std::pair<int, int> InkColumns(QWidget* widget, int top, int bottom) {
  QImage image = widget->grab().toImage();
  // Both stay -1 when no pixel in the band is dark, which callers read as "no text there".
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y < bottom && y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 80) {
        // x only grows in the outer loop, so first ends as the leftmost dark column and last as
        // the rightmost.
        if (first < 0) first = x;
        last = x;
      }
  return {first, last};
}

TEST_F(TextSettingsTest, TheApplicationFontIsTheChosenFamilyAtTwelvePixels) {
  // An assertion rather than an expectation: without the family installed, every later check would
  // fail for the same reason.
  ASSERT_TRUE(QFontDatabase::hasFamily(kDefaultUiFamily)) << kDefaultUiFamily << " is not installed";
  EXPECT_EQ(QApplication::font().family(), kDefaultUiFamily);
  EXPECT_EQ(QApplication::font().pixelSize(), 12);
  // The label takes everything from the application font; the button sets only a size of 16, which
  // must replace the pixel size and leave the family alone.
  TForm* form = LoadForm(
      "object F: TForm\n object L: TLabel\n  Text = 'x'\n end\n"
      " object B: TButton\n  TextSettings.Font.Size = 16\n end\nend\n");
  QFont label = WidgetOf(static_cast<TControl*>(form->FindComponent("L")))->font();
  QFont button = WidgetOf(static_cast<TControl*>(form->FindComponent("B")))->font();
  EXPECT_EQ(label.family(), kDefaultUiFamily);
  EXPECT_EQ(label.pixelSize(), 12);
  EXPECT_EQ(button.family(), kDefaultUiFamily) << "a size from the form keeps the family";
  EXPECT_EQ(button.pixelSize(), 16);
  delete form;
}

TEST_F(TextSettingsTest, AButtonPlacesItsTextAsHorzAlignAsks) {
  // Three 294-wide buttons with the same text, stacked 40 apart: one left at the default, one
  // Leading, one Trailing.
  TForm* form = LoadForm(
      "object F: TForm\n ClientWidth = 300\n ClientHeight = 200\n"
      " object Plain: TButton\n  Width = 294\n  Height = 32\n  Text = 'me only'\n end\n"
      " object Left: TButton\n  Position.Y = 40\n  Width = 294\n  Height = 32\n  Text = 'me only'\n"
      "  TextSettings.HorzAlign = Leading\n end\n"
      " object Right: TButton\n  Position.Y = 80\n  Width = 294\n  Height = 32\n  Text = 'me only'\n"
      "  TextSettings.HorzAlign = Trailing\n end\nend\n");
  form->Show();
  struct Case {
    const char* name;
    TTextAlign align;
    Qt::Alignment qt;
  };
  // Each case pairs the framework's alignment with the Qt flag the widget must carry for it.
  const Case cases[] = {{"Plain", TTextAlign::Center, Qt::AlignHCenter},
                        {"Left", TTextAlign::Leading, Qt::AlignLeft},
                        {"Right", TTextAlign::Trailing, Qt::AlignRight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = static_cast<TButton*>(form->FindComponent(c.name));
    auto* widget = static_cast<TAlignedPushButton*>(WidgetOf(button));
    EXPECT_EQ(button->TextSettings()->HorzAlign(), c.align);
    EXPECT_EQ(widget->HorzAlignment(), c.qt);
    // Rows 8 to 24 of a 32-high button cover its single centred line of text.
    auto [first, last] = InkColumns(widget, 8, 24);
    ASSERT_GE(first, 0) << "no text drawn";
    // For Center the ink's midpoint must lie within 6 of 147, half of 294; Leading needs ink to
    // start before x 20, and Trailing needs it to end after 274.
    int middle = (first + last) / 2;
    if (c.align == TTextAlign::Leading) {
      EXPECT_LT(first, 20);
    } else if (c.align == TTextAlign::Trailing) {
      EXPECT_GT(last, 294 - 20);
    } else {
      EXPECT_NEAR(middle, 147, 6);
    }
  }
  form->Hide();
  delete form;
}

TEST_F(TextSettingsTest, ALeadingButtonWithAPictureStartsWithThePicture) {
  TForm* form = LoadForm(
      "object F: TForm\n object Images: TImageList\n end\n"
      " object B: TButton\n  Images = Images\n  ImageIndex = 0\n  Width = 294\n  Height = 32\n"
      "  Text = 'Install for &me only'\n  TextSettings.HorzAlign = Leading\n end\nend\n");
  // A solid, opaque black 32 by 32 picture gives the button an icon whose pixels count as ink.
  TBitmap picture;
  picture.SetSize(32, 32);
  picture.Clear(0xFF000000);
  static_cast<TImageList*>(form->FindComponent("Images"))->Add(&picture);
  // Showing loads the style, which binds the picture.
  form->Show();
  auto* widget = static_cast<TAlignedPushButton*>(WidgetOf(static_cast<TButton*>(form->FindComponent("B"))));
  EXPECT_FALSE(widget->icon().isNull());
  QRect contents = widget->ContentsRect();
  QRect label = widget->LabelRect();
  // Leading with an icon: the whole block of icon, gap and text starts at the contents' left edge
  // instead of being centred.
  EXPECT_EQ(label.left(), contents.left());
  EXPECT_EQ(label.width(), widget->LabelWidth());
  // The block must be wider than the icon plus 40, so it has to include the text and not only the
  // picture.
  EXPECT_GT(label.width(), widget->iconSize().width() + 40) << "picture, gap and text";
  form->Hide();
  delete form;
}

TEST_F(TextSettingsTest, ACheckBoxWrapsItsTextOnlyWhenWordWrapIsSet) {
  // The same long text goes in two 200-wide, 40-high boxes; only the first sets WordWrap.
  const char* text =
      "object F: TForm\n object Wrapped: TCheckBox\n  Width = 200\n  Height = 40\n"
      "  TextSettings.WordWrap = True\n  Text = 'Launch the product once this installer has finished'\n end\n"
      " object OneLine: TCheckBox\n  Position.Y = 50\n  Width = 200\n  Height = 40\n"
      "  Text = 'Launch the product once this installer has finished'\n end\nend\n";
  TForm* form = LoadForm(text);
  form->Show();
  auto* wrapped =
      static_cast<TWrappingCheckBox*>(WidgetOf(static_cast<TControl*>(form->FindComponent("Wrapped"))));
  auto* oneLine =
      static_cast<TWrappingCheckBox*>(WidgetOf(static_cast<TControl*>(form->FindComponent("OneLine"))));
  EXPECT_TRUE(wrapped->WordWrap());
  EXPECT_FALSE(oneLine->WordWrap());
  // The left edge of the text beside the indicator: ink in the lower band at or right of it is
  // text, not the check mark box.
  int textLeft = wrapped->TextRect().left();
  // A second line lies in the lower third; one centred line leaves it empty.
  auto lowWrapped = InkColumns(wrapped, 28, 40);
  auto lowOneLine = InkColumns(oneLine, 28, 40);
  EXPECT_GE(lowWrapped.first, textLeft) << "the wrapped text has no second line";
  EXPECT_EQ(lowOneLine.first, -1);
  // Nothing of the wrapped text passes the right edge: its widest line ends inside the box.
  EXPECT_LT(InkColumns(wrapped, 0, 40).second, 200 - 1);
  // Setting WordWrap on a form that is already shown reaches the widget at once.
  static_cast<TCheckBox*>(form->FindComponent("OneLine"))->TextSettings()->SetWordWrap(true);
  EXPECT_TRUE(oneLine->WordWrap());
  form->Hide();
  delete form;
}

// The page texts of the setup program (with Kelvory 1.0), each in the control its page gives it: in the
// default font every one fits without being clipped.
TEST_F(TextSettingsTest, ThePageTextsFitTheirControlsInTheDefaultFont) {
  TForm* form = LoadForm(
      "object F: TForm\n object Images: TImageList\n end\n"
      " object AllUsers: TButton\n  Images = Images\n  ImageIndex = 0\n  Width = 294\n  Height = 32\n"
      "  TextSettings.Font.Size = 16\n  TextSettings.HorzAlign = Leading\n"
      "  Text = 'Install for &all users (recommended)'\n end\n"
      " object AboutMe: TButton\n  Images = Images\n  ImageIndex = 0\n  Width = 84\n  Height = 22\n"
      "  Text = 'A&bout me'\n end\n"
      " object Browse: TButton\n  Width = 80\n  Height = 22\n  Text = '&Browse'\n end\n"
      " object DoNotAccept: TRadioButton\n  Width = 195\n  Height = 19\n"
      "  Text = 'I do &not accept the agreement'\n end\n"
      " object Accept: TRadioButton\n  Width = 171\n  Height = 19\n  Text = 'I &accept the agreement'\n end\n"
      " object Desktop: TCheckBox\n  Width = 470\n  Height = 17\n"
      "  Text = 'Create a shortcut on the Desktop for Kelvory'\n end\n"
      " object CanBeInstalled: TLabel\n  Width = 294\n  Height = 52\n  TextSettings.WordWrap = True\n"
      "  Text = 'The Kelvory version 1.0 can be installed for all users (you will be prompted for "
      "administrator privileges) or just for you.'\n end\n"
      " object SelectLanguage: TLabel\n  Width = 288\n  Height = 32\n  TextSettings.WordWrap = True\n"
      "  Text = 'Select the language used to display this software''s license.'\n end\n"
      " object SetupIsNowReady: TLabel\n  Width = 570\n  Height = 32\n  TextSettings.WordWrap = True\n"
      "  Text = 'This installer is ready to begin installing Kelvory on this computer; this is a summary "
      "of what will be done.'\n end\n"
      " object Title: TLabel\n  Width = 357\n  Height = 44\n  TextSettings.WordWrap = True\n"
      "  Text = 'The installation of Kelvory 1.0 has been completed successfully.'\n end\n"
      " object Necessary: TLabel\n  AutoSize = True\n  TextSettings.WordWrap = False\n"
      "  Text = 'It is necessary what you accept the terms of this agreement before proceeding with the "
      "installation.'\n end\nend\n");
  // Both image buttons share this one black picture, so their label blocks include an icon.
  TBitmap picture;
  picture.SetSize(32, 32);
  picture.Clear(0xFF000000);
  static_cast<TImageList*>(form->FindComponent("Images"))->Add(&picture);
  form->Show();
  auto widget = [form](const char* name) {
    return WidgetOf(static_cast<TControl*>(form->FindComponent(name)));
  };
  // For buttons, the label block (including the icon where there is one) must fit the contents
  // rectangle.
  for (const char* name : {"AllUsers", "AboutMe", "Browse"}) {
    auto* button = static_cast<TAlignedPushButton*>(widget(name));
    EXPECT_LE(button->LabelWidth(), button->ContentsRect().width()) << name;
  }
  // Radio buttons and the check box fit when their preferred width is no more than their set
  // width.
  for (const char* name : {"DoNotAccept", "Accept", "Desktop"}) {
    QWidget* w = widget(name);
    EXPECT_LE(w->sizeHint().width(), w->width()) << name;
  }
  // Wrapping labels fit when the height they need at their set width is no more than their set
  // height.
  for (const char* name : {"CanBeInstalled", "SelectLanguage", "SetupIsNowReady", "Title"}) {
    auto* label = static_cast<QLabel*>(widget(name));
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
  }
  // The licence page's widest label, from x 14 on a page 604 wide.
  EXPECT_LE(widget("Necessary")->width(), 604 - 14);
  form->Hide();
  delete form;
}

// A writer leaves out what the control's constructor set: a button centres its text and a label wraps,
// so the other values are written and read back as they were.
TEST_F(TextSettingsTest, WrittenTextSettingsReadBackAsTheyWere) {
  // Each kind gets one control left at its constructor's value and one set to the other value.
  TForm* form = LoadForm(
      "object F: TForm\n object Centred: TButton\n end\n"
      " object Left: TButton\n  TextSettings.HorzAlign = Leading\n end\n"
      " object Wraps: TLabel\n end\n"
      " object OneLine: TLabel\n  TextSettings.WordWrap = False\n end\nend\n");
  // Converted to UTF-8 so that plain string searches can check which settings the writer emitted.
  std::string written = TFormWriter::Write(form).ToUtf8();
  EXPECT_NE(written.find("HorzAlign = Leading"), std::string::npos) << written;
  EXPECT_EQ(written.find("HorzAlign = Center"), std::string::npos) << written;
  EXPECT_NE(written.find("WordWrap = False"), std::string::npos) << written;
  EXPECT_EQ(written.find("WordWrap = True"), std::string::npos) << written;
  // The written text is loaded into a second form: the left-out values come back from the
  // constructors, the rest from the text.
  TForm* back = LoadForm(written.c_str());
  auto settings = [back](const char* name) {
    return static_cast<TTextControl*>(back->FindComponent(name))->TextSettings();
  };
  EXPECT_EQ(settings("Centred")->HorzAlign(), TTextAlign::Center);
  EXPECT_EQ(settings("Left")->HorzAlign(), TTextAlign::Leading);
  EXPECT_TRUE(settings("Wraps")->WordWrap());
  EXPECT_FALSE(settings("OneLine")->WordWrap());
  delete back;
  delete form;
}

}  // namespace
