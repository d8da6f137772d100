/*
 * Checks TLeftBox, which shows a message with a list of entries and a button. ListOf turns the
 * entries into at most five lines plus a count of the rest. Show builds a form whose label,
 * read-only memo and button the test finds by type in a ModalScript step. That step runs while the
 * box is modal, checks the layout, and clicks the button so Show returns.
 */
#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QScrollBar>

#include <string>
#include <vector>

#include "fmx/TCommonCustomForm.h"
#include "fmx/TCustomButton.h"
#include "fmx/TLabel.h"
#include "fmx/TMemo.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"
#include "support/ModalScript.h"
#include "system/SysUtils.h"
#include "system/TStrings.h"
#include "uninstaller/TLeftBox.h"

namespace {

// Entries are named L1 to Ln, so the expected lists can be written out.
std::vector<UnicodeString> Entries(int count) {
  std::vector<UnicodeString> entries;
  for (int i = 1; i <= count; ++i) entries.push_back("L" + IntToStr(i));
  return entries;
}

// Returns the first component of type T, or nullptr when the form has none.
template <class T>
T* Find(TCommonCustomForm* form) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    if (auto* found = dynamic_cast<T*>(form->Components(i))) return found;
  }
  return nullptr;
}

class LeftBoxTest : public GuiTest {};

}  // namespace

TEST(LeftBox, ListsTheFirstEntriesThenHowManyMore) {
  // Up to five entries are listed as they are. Beyond five, the first five are followed by one
  // "and N more" line, where N is the count minus five, so 12 entries give 7.
  struct Case {
    int left;
    std::vector<UnicodeString> list;
  } cases[] = {
      {0, {}},
      {1, {"L1"}},
      {5, {"L1", "L2", "L3", "L4", "L5"}},
      {6, {"L1", "L2", "L3", "L4", "L5", "and 1 more"}},
      {12, {"L1", "L2", "L3", "L4", "L5", "and 7 more"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    EXPECT_EQ(TLeftBox::ListOf(Entries(c.left)), c.list);
  }
}

// The box must show all it names: the text, then every line of the list without scrolling down, then the
// button; a path too long for the box can be scrolled to, not cut off.
TEST_F(LeftBoxTest, ShowsTheTextAndTheWholeListAboveItsButton) {
  // Eight entries exceed five, so the memo should hold six lines. The second entry is made too
  // wide for the box, to check horizontal scrolling.
  std::vector<UnicodeString> left = Entries(8);
  left[1] =
      "C:\\Users\\someone with a long name\\AppData\\Local\\Kelvory\\a folder of the product\\settings.ini";
  const UnicodeString text =
      "Kelvory could not be removed completely. The uninstaller's output lists what was left.";
  bool looked = false;
  ModalScript script({[&](TCommonCustomForm* form) {
    looked = true;
    EXPECT_EQ(form->Caption(), "Kelvory uninstaller");
    TLabel* label = Find<TLabel>(form);
    TMemo* list = Find<TMemo>(form);
    TCustomButton* ok = Find<TCustomButton>(form);
    // The checks below dereference all three controls, so the step fails and returns early when
    // any is missing.
    if (label == nullptr || list == nullptr || ok == nullptr) {
      ADD_FAILURE() << "the box lacks its text, list or button";
      return true;
    }
    EXPECT_EQ(label->Text(), text);
    std::vector<UnicodeString> lines;
    for (int i = 0; i < list->Lines()->Count(); ++i) lines.push_back(list->Lines()->Get(i));
    EXPECT_EQ(lines, TLeftBox::ListOf(left));
    EXPECT_TRUE(list->ReadOnly());
    // Each bottom edge (Y plus height) must not pass the next control's top. This keeps the label,
    // list and button stacked without overlap and inside the client area.
    EXPECT_LE(label->Position()->Y() + label->Height(), list->Position()->Y());
    EXPECT_LE(list->Position()->Y() + list->Height(), ok->Position()->Y());
    EXPECT_LE(ok->Position()->Y() + ok->Height(), form->ClientHeight());
    // A vertical maximum of 0 means every line fits without scrolling. A horizontal maximum above
    // 0 means the long path reaches past the width and can be scrolled to.
    auto* area = static_cast<QAbstractScrollArea*>(WidgetOf(list));
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "the list does not fit";
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0) << "the long path is cut off";
    EXPECT_TRUE(ok->IsFocused()) << "Return would not close the box";
    ok->Click();
    return true;
  }});
  TLeftBox* box = new TLeftBox();
  // Show returns only after the script's click closes the box, and the test expects 1 from it.
  EXPECT_EQ(box->Show("Kelvory uninstaller", text, left), 1);
  delete box;
  // Shows that the script step actually ran during Show.
  EXPECT_TRUE(looked);
}
