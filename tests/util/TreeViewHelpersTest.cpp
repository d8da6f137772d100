/*
 * Tests the tree view helpers against a real view, reading the expected answers from the
 * framework's own items rather than from the helpers. Each test builds the view in SetUp, fills it
 * with AddDemoTreeItems or AddNumberedTreeItems, and then runs a helper. The test then compares
 * the checks, tags, item counts or visit order with AllItems, the fixture's own depth-first walk.
 * Check changes are seen through the view's OnChangeCheck handler, which appends to notified_. The
 * visit and release callbacks append to the file-level vectors, which SetUp empties.
 */
#include "util/TreeViewHelpers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fmx/TTreeView.h"
#include "fmx/TTreeViewItem.h"
#include "support/GuiTest.h"

namespace {

// Texts of items passed to RecordVisit, in call order; a plain function has nowhere else to keep
// them.
std::vector<std::string> gVisited;
// Tags passed to ReleaseTag, in call order, so a test can check both which tags were released and
// in what sequence.
std::vector<TObject*> gReleased;

void RecordVisit(TTreeViewItem* item) {
  gVisited.push_back(item->Text().ToUtf8());
}

// Deletes the tag after recording it, so a tag released twice would show up twice in gReleased.
void ReleaseTag(TObject* tag) {
  gReleased.push_back(tag);
  delete tag;
}

// The 18 demo items in depth-first order. Index 8 is "Root 2", so its descendants are indices 9 to
// 17.
const std::vector<std::string> kDemoOrder = {
    "Root 1",        "Sub root 1:0", "Sub root 1:1", "Sub root 1:2",  "Sub root 11:0", "Sub root 11:1",
    "Sub root 11:2", "Sub root 1:3", "Root 2",       "Sub root 2:0",  "Sub root 2:1",  "Sub root 21:0",
    "Sub root 21:1", "Sub root 2:2", "Sub root 2:3", "Sub root 23:0", "Sub root 23:1", "Sub root 2:4",
};

class TreeViewHelpers : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // view_ is created with owner_ as its owner and kept only as a raw pointer; TearDown resets
    // owner_ before the GUI base tears down.
    owner_ = std::make_unique<TComponent>(nullptr);
    view_ = new TTreeView(owner_.get());
    // Records the text of each item whose check state changes, in the order the changes happen, so
    // tests can compare it with the items they expect to change.
    view_->OnChangeCheck = [this](TObject* sender) {
      notified_.push_back(static_cast<TTreeViewItem*>(sender)->Text().ToUtf8());
    };
    gVisited.clear();
    gReleased.clear();
  }
  void TearDown() override {
    owner_.reset();
    GuiTest::TearDown();
  }

  // The items depth first, read straight from the framework so the walks are checked against it.
  std::vector<TTreeViewItem*> AllItems() const {
    std::vector<TTreeViewItem*> items;
    // The recursive lambda is held in a std::function so that it can call itself by name.
    std::function<void(TTreeViewItem*)> add = [&](TTreeViewItem* item) {
      items.push_back(item);
      for (int i = 0; i < item->Count(); ++i) add(item->ItemByIndex(i));
    };
    for (int i = 0; i < view_->Count(); ++i) add(view_->GetTreeItem(i));
    return items;
  }
  // Returns nullptr when no item has the text; the tests dereference the result directly, so every
  // text they pass must exist in the demo tree.
  TTreeViewItem* Find(const std::string& text) const {
    for (TTreeViewItem* item : AllItems())
      if (item->Text().ToUtf8() == text) return item;
    return nullptr;
  }

  std::unique_ptr<TComponent> owner_;
  TTreeView* view_ = nullptr;
  std::vector<std::string> notified_;
};

// On an empty view, every bulk helper returns 0 and fires no callback and no notification.
TEST_F(TreeViewHelpers, AnEmptyViewHasNothingToDo) {
  EXPECT_EQ(CountTreeViewItems(view_), 0);
  for (auto check : {CheckAllTreeItems, CheckSelectedTreeItems, CheckUnselectedTreeItems, UncheckAllTreeItems,
                     UncheckSelectedTreeItems, UncheckUnselectedTreeItems, InvertTreeItemChecks}) {
    EXPECT_EQ(check(view_), 0);
  }
  EXPECT_EQ(ForEachTreeItem(view_, RecordVisit), 0);
  EXPECT_EQ(ReleaseTreeTagObjects(view_, ReleaseTag), 0);
  EXPECT_TRUE(gVisited.empty());
  EXPECT_TRUE(gReleased.empty());
  EXPECT_TRUE(notified_.empty());
}

TEST_F(TreeViewHelpers, DemoTreeHasItsShapeTextsAndOwner) {
  AddDemoTreeItems(view_);
  // Two roots with 7 and 9 descendants gives 2 + 7 + 9 = 18.
  EXPECT_EQ(CountTreeViewItems(view_), 18);
  ASSERT_EQ(view_->Count(), 2);
  TTreeViewItem* root1 = view_->GetTreeItem(0);
  TTreeViewItem* root2 = view_->GetTreeItem(1);
  EXPECT_EQ(root1->Text(), "Root 1");
  EXPECT_EQ(root2->Text(), "Root 2");
  // CountTreeItemChildren counts all descendants, not just direct children: Root 1 has 4 direct
  // children plus the 3 under "Sub root 1:2", which makes 7.
  EXPECT_EQ(CountTreeItemChildren(root1), 7);
  EXPECT_EQ(CountTreeItemChildren(root2), 9);
  EXPECT_EQ(root1->Count(), 4);
  EXPECT_EQ(root2->Count(), 5);
  EXPECT_EQ(CountTreeItemChildren(Find("Sub root 1:2")), 3);
  EXPECT_EQ(CountTreeItemChildren(Find("Sub root 11:0")), 0);

  std::vector<std::string> texts;
  for (TTreeViewItem* item : AllItems()) {
    texts.push_back(item->Text().ToUtf8());
    // Even nested items report the view as their owner, unlike the numbered items added under an
    // item later on.
    EXPECT_EQ(item->Owner(), view_) << item->Text();
  }
  EXPECT_EQ(texts, kDemoOrder);
  EXPECT_TRUE(root1->IsExpanded());
  EXPECT_TRUE(root2->IsExpanded());
  // Only the roots start expanded; these three parents stay collapsed, so the walks must also
  // reach items that are not shown.
  for (const char* collapsed : {"Sub root 1:2", "Sub root 2:1", "Sub root 2:3"})
    EXPECT_FALSE(Find(collapsed)->IsExpanded()) << collapsed;
}

TEST_F(TreeViewHelpers, WalksVisitDepthFirst) {
  AddDemoTreeItems(view_);
  EXPECT_EQ(ForEachTreeItem(view_, RecordVisit), 0);
  EXPECT_EQ(gVisited, kDemoOrder);

  gVisited.clear();
  // ForEachItemChild visits the descendants of "Root 2" but not the item itself, so the result is
  // the tail of kDemoOrder from index 9.
  ForEachItemChild(view_->GetTreeItem(1), RecordVisit);
  EXPECT_EQ(gVisited, std::vector<std::string>(kDemoOrder.begin() + 9, kDemoOrder.end()));
}

TEST_F(TreeViewHelpers, CheckFunctionsActOnTheirItemsAndNotifyEachChange) {
  enum class Which { All, Selected, Unselected };
  struct Case {
    const char* name;
    int (*function)(TCustomTreeView*);
    Which which;
    bool target;
  };
  const Case cases[] = {
      {"CheckAll", CheckAllTreeItems, Which::All, true},
      {"CheckSelected", CheckSelectedTreeItems, Which::Selected, true},
      {"CheckUnselected", CheckUnselectedTreeItems, Which::Unselected, true},
      {"UncheckAll", UncheckAllTreeItems, Which::All, false},
      {"UncheckSelected", UncheckSelectedTreeItems, Which::Selected, false},
      {"UncheckUnselected", UncheckUnselectedTreeItems, Which::Unselected, false},
  };
  AddDemoTreeItems(view_);
  const std::vector<TTreeViewItem*> items = AllItems();
  for (const Case& c : cases) {
    // Every combination of checked and selected occurs, at every depth, in collapsed branches too.
    for (std::size_t i = 0; i < items.size(); ++i) {
      // The two patterns repeat every 6 items, so all four combinations of checked and selected
      // appear. For example, i = 0 is checked and selected, i = 3 checked only, i = 2 selected
      // only, and i = 1 neither.
      items[i]->SetIsChecked(i % 3 == 0);
      items[i]->SetIsSelected(i % 2 == 0);
    }
    notified_.clear();
    EXPECT_EQ(c.function(view_), 0) << c.name;
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const bool before = i % 3 == 0;
      const bool selected = i % 2 == 0;
      // Unselected acts when the item is not selected, because false == selected. Example: for
      // CheckSelected at i = 2, the item was unchecked and is selected, so it is expected checked
      // and listed as changed. At i = 3 it is unselected and stays checked.
      const bool acts = c.which == Which::All || (c.which == Which::Selected) == selected;
      const bool expected = acts ? c.target : before;
      EXPECT_EQ(items[i]->IsChecked(), expected) << c.name << " " << items[i]->Text();
      if (expected != before) changed.push_back(items[i]->Text().ToUtf8());
    }
    // Only real changes notify, and in depth-first order; an item already in its target state
    // fires nothing.
    EXPECT_EQ(notified_, changed) << c.name;
  }
}

TEST_F(TreeViewHelpers, InvertFlipsEveryItemAndTwiceRestores) {
  AddDemoTreeItems(view_);
  const std::vector<TTreeViewItem*> items = AllItems();
  // Items at i = 1, 5, 9, … start checked. After one inversion every item has changed, so every
  // item notifies, in kDemoOrder order.
  for (std::size_t i = 0; i < items.size(); ++i) items[i]->SetIsChecked(i % 4 == 1);
  notified_.clear();
  EXPECT_EQ(InvertTreeItemChecks(view_), 0);
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->IsChecked(), i % 4 != 1) << i;
  EXPECT_EQ(notified_, kDemoOrder);
  InvertTreeItemChecks(view_);
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->IsChecked(), i % 4 == 1) << i;
}

TEST_F(TreeViewHelpers, ReleaseHandsEachSetTagOverOnceAndClearsIt) {
  AddDemoTreeItems(view_);
  // "Sub root 1:2" has no tag of its own; the tags below it are released all the same.
  const char* tagged[] = {"Root 1", "Sub root 11:1", "Sub root 11:2", "Sub root 2:3", "Sub root 23:1"};
  std::vector<TObject*> tags;
  for (const char* text : tagged) {
    tags.push_back(new TObject());
    Find(text)->SetTagObject(tags.back());
  }
  EXPECT_EQ(ReleaseTreeTagObjects(view_, ReleaseTag), 0);
  // The tagged texts sit at depth-first indices 0, 5, 6, 14 and 16, so gReleased must hold the
  // tags in exactly the order they were created.
  EXPECT_EQ(gReleased, tags) << "once each, depth first";
  for (TTreeViewItem* item : AllItems()) EXPECT_EQ(item->TagObject(), nullptr) << item->Text();
  gReleased.clear();
  // Because the first pass set each released tag to nullptr, a second pass finds nothing to
  // release.
  EXPECT_EQ(ReleaseTreeTagObjects(view_, ReleaseTag), 0);
  EXPECT_TRUE(gReleased.empty());
}

TEST_F(TreeViewHelpers, ReleaseBelowOneItemLeavesTheItemItself) {
  AddDemoTreeItems(view_);
  TTreeViewItem* sub = Find("Sub root 2:1");
  auto* own = new TObject();
  auto* below = new TObject();
  sub->SetTagObject(own);
  Find("Sub root 21:1")->SetTagObject(below);
  ReleaseItemTagObjects(sub, ReleaseTag);
  EXPECT_EQ(gReleased, std::vector<TObject*>{below});
  EXPECT_EQ(sub->TagObject(), own);
  // The item's own tag was never released, so the test deletes it itself.
  delete own;
}

TEST_F(TreeViewHelpers, NumberedItemsFollowTheExistingOnes) {
  AddDemoTreeItems(view_);
  // The numbered items are appended after the existing roots as "Item 0" to "Item 2", each with no
  // children and owned by the view: 18 + 3 = 21.
  AddNumberedTreeItems(view_, 3);
  ASSERT_EQ(view_->Count(), 5);
  EXPECT_EQ(view_->GetTreeItem(1)->Text(), "Root 2");
  for (int i = 0; i < 3; ++i) {
    TTreeViewItem* item = view_->GetTreeItem(2 + i);
    EXPECT_EQ(item->Text(), "Item " + std::to_string(i));
    EXPECT_EQ(item->Owner(), view_);
    EXPECT_EQ(item->Count(), 0);
  }
  EXPECT_EQ(CountTreeViewItems(view_), 21);

  TTreeViewItem* root1 = view_->GetTreeItem(0);
  // Under an item, the new children come after its four existing ones, and they are owned by that
  // item rather than by the view.
  AddNumberedTreeItems(root1, 2);
  ASSERT_EQ(root1->Count(), 6);
  EXPECT_EQ(root1->ItemByIndex(4)->Text(), "Item 0");
  EXPECT_EQ(root1->ItemByIndex(5)->Text(), "Item 1");
  EXPECT_EQ(root1->ItemByIndex(5)->Owner(), root1);

  // A count of 0 or -1 adds nothing, so the total stays at 21 + 2 = 23.
  for (int count : {0, -1}) {
    AddNumberedTreeItems(view_, count);
    EXPECT_EQ(CountTreeViewItems(view_), 23) << count;
  }
}

TEST_F(TreeViewHelpers, ManyNumberedItemsCountAndCheck) {
  AddNumberedTreeItems(view_, 12);
  // Root i gets i children: 0 + 1 + … + 11 = 66, plus the 12 roots, gives 78. Root 11's last
  // child, at index 10, is "Item 10".
  for (int i = 0; i < 12; ++i) AddNumberedTreeItems(view_->GetTreeItem(i), i);
  EXPECT_EQ(CountTreeViewItems(view_), 12 + 66);
  EXPECT_EQ(view_->GetTreeItem(11)->ItemByIndex(10)->Text(), "Item 10");
  CheckAllTreeItems(view_);
  for (TTreeViewItem* item : AllItems()) EXPECT_TRUE(item->IsChecked());
  // Every item starts unchecked, so checking all of them fires one notification for each of the 78
  // items.
  EXPECT_EQ(notified_.size(), 78u);
}

}  // namespace
