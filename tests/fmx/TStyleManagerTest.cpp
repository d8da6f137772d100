/*
 * Tests for the style manager: the embedded styles are listed in a fixed order with WIN10STYLE
 * active, every style answers the same lookups with rules of its own, and switching styles
 * restyles controls that are already shown. Each test may switch the active style, so the
 * fixture's TearDown puts WIN10STYLE back and every test starts from the state the first test
 * asserts. The scroll-bar test measures the drawn picture. It builds a slider option from the live
 * bar, asks the bar's style where the thumb, track and line buttons lie, and compares grey levels
 * at their centres.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWidget>
#include <set>
#include <string>

#include "fmx/TApplication.h"
#include "fmx/TButton.h"
#include "fmx/TEdit.h"
#include "fmx/TForm.h"
#include "fmx/TMemo.h"
#include "fmx/TStyleManager.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"
#include "system/Exception.h"
#include "system/TStrings.h"

namespace {

// Kept in the order StyleNames is expected to return them, because the first test compares them
// index by index; the loops below visit every style.
const char* const kStyles[] = {"WIN7STYLE", "WIN8STYLE", "WIN10STYLE", "WIN11STYLE"};

class StyleManagerTest : public GuiTest {
 protected:
  // Restores the style the first test expects to be active, so the tests pass in any order; this
  // happens before the base class's own teardown.
  void TearDown() override {
    TStyleManager::SetStyle("WIN10STYLE");
    GuiTest::TearDown();
  }
};

}  // namespace

TEST_F(StyleManagerTest, TheFourEmbeddedStylesAreFoundAndWindows10IsActive) {
  std::vector<UnicodeString> names = TStyleManager::StyleNames();
  ASSERT_EQ(names.size(), 4u);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], kStyles[i]);
  EXPECT_EQ(TStyleManager::ActiveStyle(), "WIN10STYLE");
}

TEST_F(StyleManagerTest, EveryStyleGivesEachLookupAndTheButtonsGlyphAndTheyDrawDifferently) {
  const char* const lookups[] = {"buttonstyle",   "labelstyle",       "panelstyle",       "memostyle",
                                 "editstyle",     "checkboxstyle",    "radiobuttonstyle", "comboeditstyle",
                                 "comboboxstyle", "progressbarstyle", "treeviewstyle"};
  // Sets keep distinct rule texts only: a style that shares its rules with another adds no
  // element, so each size counts distinct looks.
  std::set<std::u16string> buttonRules, progressRules, panelRules;
  for (const char* style : kStyles) {
    TStyleManager::SetStyle(style);
    for (const char* lookup : lookups)
      EXPECT_TRUE(TStyleManager::HasLookup(lookup)) << style << " " << lookup;
    EXPECT_TRUE(TStyleManager::HasLookup("ButtonStyle")) << "lookups match without regard to case";
    EXPECT_FALSE(TStyleManager::HasLookup("nosuchstyle"));
    std::vector<UnicodeString> parts = TStyleManager::Parts("buttonstyle");
    EXPECT_NE(std::find(parts.begin(), parts.end(), UnicodeString("glyphstyle")), parts.end()) << style;
    buttonRules.insert(TStyleManager::Rules("buttonstyle").ToU16());
    progressRules.insert(TStyleManager::Rules("progressbarstyle").ToU16());
    panelRules.insert(TStyleManager::Rules("panelstyle").ToU16());
    // Pos returns 0 when the text is absent, so every style's button rules must mention a border.
    EXPECT_FALSE(TStyleManager::Rules("buttonstyle").Pos("border") == 0) << style;
  }
  EXPECT_EQ(buttonRules.size(), 4u) << "each style draws its buttons its own way";
  EXPECT_EQ(panelRules.size(), 4u);
  // Two styles may give progress bars the same rules, so three distinct looks out of four is
  // enough.
  EXPECT_GE(progressRules.size(), 3u);
}

TEST_F(StyleManagerTest, SetStyleRestylesTheShownControlsAndAnUnknownStyleChangesNothing) {
  TForm* form = TForm::CreateNew(nullptr);
  auto* button = new TButton(form);
  button->SetParent(form);
  // Never given a parent, so it is not shown with the form and its style stays unloaded.
  auto* unstyled = new TButton(form);
  form->Show();
  QWidget* widget = WidgetOf(button);
  // A shown button's widget carries exactly the rules of the active style's buttonstyle lookup.
  EXPECT_EQ(widget->styleSheet(), ToQString(TStyleManager::Rules("buttonstyle")));
  QString win10 = widget->styleSheet();

  // The name is given in lower case: it matches without regard to case, and ActiveStyle reports it
  // in capitals.
  TStyleManager::SetStyle("win7style");
  EXPECT_EQ(TStyleManager::ActiveStyle(), "WIN7STYLE");
  EXPECT_EQ(widget->styleSheet(), ToQString(TStyleManager::Rules("buttonstyle")));
  EXPECT_NE(widget->styleSheet(), win10);
  EXPECT_NE(button->FindStyleResource("glyphstyle"), nullptr);
  EXPECT_FALSE(unstyled->IsStyleLoaded()) << "a control that was never shown loads its style later";

  // An unknown name, a form's name and the empty string each throw, and the active style is
  // unchanged after each one.
  for (const char* unknown : {"WIN95STYLE", "TFORM1", ""}) {
    EXPECT_THROW(TStyleManager::SetStyle(unknown), EResNotFound) << unknown;
    EXPECT_EQ(TStyleManager::ActiveStyle(), "WIN7STYLE");
  }
  delete form;
}

// On the desktop's scroll bars the thumb is the marked part, darker than the plain track it runs in, and
// each line button shows its arrow.
TEST_F(StyleManagerTest, AMemosScrollBarDrawsItsThumbAndArrowsDarkerThanItsTrack) {
  TForm* form = TForm::CreateNew(nullptr);
  form->SetClientWidth(300);
  form->SetClientHeight(200);
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 200, 150);
  // A hundred lines overflow the 150-high memo, so the vertical bar appears with both a thumb and
  // a track.
  for (int i = 0; i < 100; ++i) memo->Lines()->Add("line");
  form->Show();
  QScrollBar* bar = static_cast<QPlainTextEdit*>(WidgetOf(memo))->verticalScrollBar();
  for (const char* style : kStyles) {
    SCOPED_TRACE(style);
    TStyleManager::SetStyle(style);
    // Lets the restyling reach the widget before it is measured.
    Application->ProcessMessages();
    ASSERT_TRUE(bar->isVisible());
    // The option mirrors the bar's range, position and steps, so subControlRect returns the layout
    // the bar was drawn with.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // The add-page part is the stretch of track past the thumb, toward the add-line button.
    const QRect track =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    ASSERT_FALSE(thumb.isEmpty());
    ASSERT_FALSE(track.isEmpty());
    const QImage picture = bar->grab().toImage();
    const int thumbGrey = qGray(picture.pixel(thumb.center()));
    const int trackGrey = qGray(picture.pixel(track.center()));
    // qGray runs from 0 for black to 255 for white, and the thumb must be at least 21 levels
    // darker: a thumb of 190 against a track of 230 passes, 215 against 230 fails.
    EXPECT_LT(thumbGrey + 20, trackGrey) << "thumb " << thumbGrey << ", track " << trackGrey;
    EXPECT_GE(trackGrey, 220) << "the track is the plain part";
    for (QStyle::SubControl button : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
      const QRect line = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, button, bar);
      ASSERT_FALSE(line.isEmpty());
      // The centre of a line button falls on its arrow, which must beat the track by the same
      // margin.
      EXPECT_LT(qGray(picture.pixel(line.center())) + 20, trackGrey) << "a line button without its arrow";
    }
  }
  delete form;
}
