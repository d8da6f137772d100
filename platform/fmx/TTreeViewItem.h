#pragma once

#include "fmx/TClosure.h"
#include "fmx/TFmxObject.h"

class TCustomTreeView;
struct TTreeViewItemImpl;

// An entry of a tree view. Its parent is the tree view or another item (AddObject); its children are
// the items below it.
class TTreeViewItem : public TFmxObject {
 public:
  explicit TTreeViewItem(TComponent* AOwner);
  ~TTreeViewItem() override;
  static const TClassInfo& StaticClassInfo();

  const UnicodeString& Text() const { return text_; }
  void SetText(const UnicodeString& text);
  bool IsChecked() const { return checked_; }
  // Tells the tree view (its OnChangeCheck) of each change.
  void SetIsChecked(bool checked);
  bool IsSelected() const { return selected_; }
  void SetIsSelected(bool selected);
  bool IsExpanded() const { return expanded_; }
  void SetIsExpanded(bool expanded);
  void Expand() { SetIsExpanded(true); }
  void Collapse() { SetIsExpanded(false); }

  int Count() const;
  // The child item at index, or null.
  TTreeViewItem* ItemByIndex(int index) const;
  TTreeViewItem* ParentItem() const;
  TCustomTreeView* TreeView() const;

  TTreeViewItemImpl* Impl() const { return impl_; }
  // Shows or hides the check box of this item, and of the items below it, as tree's ShowCheckboxes asks.
  void UpdateCheckBoxes(TCustomTreeView* tree);

 protected:
  void ParentChanged(TFmxObject* oldParent) override;
  void CheckChild(TFmxObject* child) override;

 private:
  void UpdateCheckBox(TCustomTreeView* tree);
  TTreeViewItemImpl* impl_;
  UnicodeString text_;
  bool checked_ = false;
  bool selected_ = false;
  bool expanded_ = false;
};
