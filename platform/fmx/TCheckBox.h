#pragma once

#include "fmx/TTextControl.h"

// A check box. OnChange runs whenever IsChecked changes, by the user or by the program.
class TCheckBox : public TTextControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  ~TCheckBox() override;
  static const TClassInfo& StaticClassInfo();

  bool IsChecked() const { return checked_; }
  void SetIsChecked(bool checked);
  TNotifyEvent OnChange;
  UnicodeString DefaultStyleLookupName() const override;

 protected:
  void TextChanged() override;
  void TextSettingsChanged() override;

 private:
  bool checked_ = false;
};
