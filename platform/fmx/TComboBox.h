#pragma once

#include <memory>

#include "fmx/TStyledControl.h"

class TStrings;
class TStringList;

// A drop-down list. Items is the list of entries; ItemIndex the selected one (-1 for none). OnChange runs
// when the selection changes.
class TComboBox : public TStyledControl {
 public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  static const TClassInfo& StaticClassInfo();

  TStrings* Items() const;
  int ItemIndex() const { return itemIndex_; }
  // An index outside the list selects nothing.
  void SetItemIndex(int index);
  int Count() const;
  void Clear();
  TNotifyEvent OnChange;
  UnicodeString DefaultStyleLookupName() const override;

 private:
  friend class TComboItems;
  void ItemsChanged();
  std::unique_ptr<TStringList> items_;
  int itemIndex_ = -1;
  bool syncing_ = false;
};
