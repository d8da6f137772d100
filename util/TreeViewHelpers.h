#pragma once

class TCustomTreeView;
class TFmxObject;
class TObject;
class TTreeViewItem;

using TTreeTagReleaseProc = void (*)(TObject* TagObject);
using TTreeItemVisitProc = void (*)(TTreeViewItem* Item);

// Every walk below takes the items depth first: a parent before its children, siblings in index order,
// collapsed branches included.

int CountTreeViewItems(TCustomTreeView* View);
// The item's descendants at every depth, the item itself not counted.
int CountTreeItemChildren(TTreeViewItem* Item);

// Check changes go through IsChecked, so the view's OnChangeCheck fires once per item that changes.
int CheckAllTreeItems(TCustomTreeView* View);
int CheckSelectedTreeItems(TCustomTreeView* View);
int CheckUnselectedTreeItems(TCustomTreeView* View);
int UncheckAllTreeItems(TCustomTreeView* View);
int UncheckSelectedTreeItems(TCustomTreeView* View);
int UncheckUnselectedTreeItems(TCustomTreeView* View);
int InvertTreeItemChecks(TCustomTreeView* View);

// Items "Item 0" ... "Item <Count - 1>", owned by Parent and added after its existing children.
void AddNumberedTreeItems(TFmxObject* Parent, int Count);
// The two-root demonstration tree, every item owned by Parent; the roots are expanded.
void AddDemoTreeItems(TFmxObject* Parent);

// Hands each set TagObject to Release, then clears it.
int ReleaseTreeTagObjects(TCustomTreeView* View, TTreeTagReleaseProc Release);
void ReleaseItemTagObjects(TTreeViewItem* Item, TTreeTagReleaseProc Release);
int ForEachTreeItem(TCustomTreeView* View, TTreeItemVisitProc Visit);
void ForEachItemChild(TTreeViewItem* Item, TTreeItemVisitProc Visit);
