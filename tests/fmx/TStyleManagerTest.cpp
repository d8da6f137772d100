#include <gtest/gtest.h>

#include <QWidget>
#include <set>
#include <string>

#include "fmx/TButton.h"
#include "fmx/TEdit.h"
#include "fmx/TForm.h"
#include "fmx/TStyleManager.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"
#include "system/Exception.h"

namespace {

const char* const kStyles[] = {"WIN7STYLE", "WIN8STYLE", "WIN10STYLE", "WIN11STYLE"};

class StyleManagerTest : public GuiTest {
 protected:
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
    EXPECT_FALSE(TStyleManager::Rules("buttonstyle").Pos("border") == 0) << style;
  }
  EXPECT_EQ(buttonRules.size(), 4u) << "each style draws its buttons its own way";
  EXPECT_EQ(panelRules.size(), 4u);
  EXPECT_GE(progressRules.size(), 3u);
}

TEST_F(StyleManagerTest, SetStyleRestylesTheShownControlsAndAnUnknownStyleChangesNothing) {
  TForm* form = TForm::CreateNew(nullptr);
  auto* button = new TButton(form);
  button->SetParent(form);
  auto* unstyled = new TButton(form);
  form->Show();
  QWidget* widget = WidgetOf(button);
  EXPECT_EQ(widget->styleSheet(), ToQString(TStyleManager::Rules("buttonstyle")));
  QString win10 = widget->styleSheet();

  TStyleManager::SetStyle("win7style");
  EXPECT_EQ(TStyleManager::ActiveStyle(), "WIN7STYLE");
  EXPECT_EQ(widget->styleSheet(), ToQString(TStyleManager::Rules("buttonstyle")));
  EXPECT_NE(widget->styleSheet(), win10);
  EXPECT_NE(button->FindStyleResource("glyphstyle"), nullptr);
  EXPECT_FALSE(unstyled->IsStyleLoaded()) << "a control that was never shown loads its style later";

  for (const char* unknown : {"WIN95STYLE", "TFORM1", ""}) {
    EXPECT_THROW(TStyleManager::SetStyle(unknown), EResNotFound) << unknown;
    EXPECT_EQ(TStyleManager::ActiveStyle(), "WIN7STYLE");
  }
  delete form;
}
