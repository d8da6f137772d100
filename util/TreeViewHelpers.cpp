/*
 * Walks a tree view's items depth first to count them, set or flip their check marks, release
 * their tag objects or hand each one to a caller's procedure, and builds new items under a parent.
 * The check routines run through one lambda walk, SetTreeItemChecks, which filters by selection
 * and writes only where the mark differs. Every public routine that returns int returns 0. Each
 * item is created with an owner and a parent that may be different objects.
 */
#include "util/TreeViewHelpers.h"

#include <functional>

#include "fmx/TCustomTreeView.h"
#include "fmx/TTreeViewItem.h"
#include "system/SysUtils.h"

namespace {

// Counts are read again each round: a visit or a check handler may add or remove items.
void WalkItem(TTreeViewItem* Item, const std::function<void(TTreeViewItem*)>& Visit) {
  Visit(Item);
  for (int i = 0; i < Item->Count(); ++i) WalkItem(Item->ItemByIndex(i), Visit);
}

void WalkView(TCustomTreeView* View, const std::function<void(TTreeViewItem*)>& Visit) {
  for (int i = 0; i < View->Count(); ++i) WalkItem(View->GetTreeItem(i), Visit);
}

enum class TSelection { All, Selected, Unselected };

// All lets every item through. Writing only on a difference leaves unchanged items untouched.
// InvertTreeItemChecks, by contrast, writes every item.
int SetTreeItemChecks(TCustomTreeView* View, TSelection Which, bool Checked) {
  WalkView(View, [Which, Checked](TTreeViewItem* item) {
    if (Which == TSelection::Selected && !item->IsSelected()) return;
    if (Which == TSelection::Unselected && item->IsSelected()) return;
    if (item->IsChecked() != Checked) item->SetIsChecked(Checked);
  });
  return 0;
}

// Owner becomes the item's owner, while Under becomes its parent in the tree through AddObject.
// AddDemoTreeItems relies on the two differing.
TTreeViewItem* NewTreeItem(TFmxObject* Owner, TFmxObject* Under, const UnicodeString& Text) {
  auto* item = new TTreeViewItem(Owner);
  item->SetText(Text);
  Under->AddObject(item);
  return item;
}

// Both bounds are inclusive, and a First above Last adds nothing. "Item " with 0 to 2 gives Item
// 0, Item 1 and Item 2.
void AddTreeItemRange(TFmxObject* Owner, TFmxObject* Under, const char* Text, int First, int Last) {
  for (int i = First; i <= Last; ++i) NewTreeItem(Owner, Under, Text + IntToStr(i));
}

}  // namespace

// Unlike the walks, this reads each count once, before its loop. A child with 3 children of its
// own adds 1 + 3 = 4.
int CountTreeItemChildren(TTreeViewItem* Item) {
  int total = 0;
  const int count = Item->Count();
  for (int i = 0; i < count; ++i) {
    TTreeViewItem* child = Item->ItemByIndex(i);
    total += 1;
    if (child->Count() > 0) total += CountTreeItemChildren(child);
  }
  return total;
}

int CountTreeViewItems(TCustomTreeView* View) {
  int total = 0;
  const int count = View->Count();
  for (int i = 0; i < count; ++i) {
    TTreeViewItem* item = View->GetTreeItem(i);
    total += 1;
    if (item->Count() > 0) total += CountTreeItemChildren(item);
  }
  return total;
}

int CheckAllTreeItems(TCustomTreeView* View) {
  return SetTreeItemChecks(View, TSelection::All, true);
}

int CheckSelectedTreeItems(TCustomTreeView* View) {
  return SetTreeItemChecks(View, TSelection::Selected, true);
}

int CheckUnselectedTreeItems(TCustomTreeView* View) {
  return SetTreeItemChecks(View, TSelection::Unselected, true);
}

int UncheckAllTreeItems(TCustomTreeView* View) {
  return SetTreeItemChecks(View, TSelection::All, false);
}

int UncheckSelectedTreeItems(TCustomTreeView* View) {
  return SetTreeItemChecks(View, TSelection::Selected, false);
}

int UncheckUnselectedTreeItems(TCustomTreeView* View) {
  return SetTreeItemChecks(View, TSelection::Unselected, false);
}

int InvertTreeItemChecks(TCustomTreeView* View) {
  WalkView(View, [](TTreeViewItem* item) { item->SetIsChecked(!item->IsChecked()); });
  return 0;
}

// A Count of 0 or less makes Last fall below First, so nothing is added.
void AddNumberedTreeItems(TFmxObject* Parent, int Count) {
  AddTreeItemRange(Parent, Parent, "Item ", 0, Count - 1);
}

// The range calls are split around each sub root that gets children, so siblings keep their
// numeric order. Root 1 holds Sub root 1:0 to 1:3, with 1:2 carrying three items. Root 2 holds 2:0
// to 2:4, with 2:1 and 2:3 carrying two each. That makes 18 items in all.
void AddDemoTreeItems(TFmxObject* Parent) {
  TTreeViewItem* root1 = NewTreeItem(Parent, Parent, "Root 1");
  AddTreeItemRange(Parent, root1, "Sub root 1:", 0, 1);
  TTreeViewItem* sub12 = NewTreeItem(Parent, root1, "Sub root 1:" + IntToStr(2));
  AddTreeItemRange(Parent, sub12, "Sub root 11:", 0, 2);
  AddTreeItemRange(Parent, root1, "Sub root 1:", 3, 3);
  root1->Expand();

  TTreeViewItem* root2 = NewTreeItem(Parent, Parent, "Root 2");
  AddTreeItemRange(Parent, root2, "Sub root 2:", 0, 0);
  TTreeViewItem* sub21 = NewTreeItem(Parent, root2, "Sub root 2:" + IntToStr(1));
  AddTreeItemRange(Parent, sub21, "Sub root 21:", 0, 1);
  AddTreeItemRange(Parent, root2, "Sub root 2:", 2, 2);
  TTreeViewItem* sub23 = NewTreeItem(Parent, root2, "Sub root 2:" + IntToStr(3));
  AddTreeItemRange(Parent, sub23, "Sub root 23:", 0, 1);
  AddTreeItemRange(Parent, root2, "Sub root 2:", 4, 4);
  root2->Expand();
}

// A child's tag is released and cleared before its own children are visited, so a second pass
// finds nothing to release.
void ReleaseItemTagObjects(TTreeViewItem* Item, TTreeTagReleaseProc Release) {
  for (int i = 0; i < Item->Count(); ++i) {
    TTreeViewItem* child = Item->ItemByIndex(i);
    if (TObject* tag = child->TagObject()) {
      Release(tag);
      child->SetTagObject(nullptr);
    }
    ReleaseItemTagObjects(child, Release);
  }
}

int ReleaseTreeTagObjects(TCustomTreeView* View, TTreeTagReleaseProc Release) {
  for (int i = 0; i < View->Count(); ++i) {
    TTreeViewItem* item = View->GetTreeItem(i);
    if (TObject* tag = item->TagObject()) {
      Release(tag);
      item->SetTagObject(nullptr);
    }
    ReleaseItemTagObjects(item, Release);
  }
  return 0;
}

void ForEachItemChild(TTreeViewItem* Item, TTreeItemVisitProc Visit) {
  for (int i = 0; i < Item->Count(); ++i) {
    TTreeViewItem* child = Item->ItemByIndex(i);
    Visit(child);
    ForEachItemChild(child, Visit);
  }
}

int ForEachTreeItem(TCustomTreeView* View, TTreeItemVisitProc Visit) {
  for (int i = 0; i < View->Count(); ++i) {
    TTreeViewItem* item = View->GetTreeItem(i);
    Visit(item);
    ForEachItemChild(item, Visit);
  }
  return 0;
}
