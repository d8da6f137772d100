#pragma once

#include "fmx/TClosure.h"
#include "fmx/TStyledControl.h"

class TTreeViewItem;

// A tree of TTreeViewItem entries; each shows a check box when ShowCheckboxes is on.
class TCustomTreeView : public TStyledControl {
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();

  // The number of top-level items.
  int Count() const;
  // The top-level item at index, or null.
  TTreeViewItem* GetTreeItem(int index) const;
  TTreeViewItem* ItemByIndex(int index) const { return GetTreeItem(index); }
  bool ShowCheckboxes() const { return showCheckboxes_; }
  void SetShowCheckboxes(bool value);
  TTreeViewItem* Selected() const;

  // Runs when an item's IsChecked changes (Sender is the item).
  TNotifyEvent OnChangeCheck;
  UnicodeString DefaultStyleLookupName() const override;

 protected:
  void CheckChild(TFmxObject* child) override;

 private:
  bool showCheckboxes_ = false;
};
