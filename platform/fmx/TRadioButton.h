#pragma once

#include "fmx/TTextControl.h"

// A radio button. Checking one clears the others of its group: the radio buttons of the same parent
// with the same GroupName. OnChange runs whenever IsChecked changes, by the user or by the program.
class TRadioButton : public TTextControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  ~TRadioButton() override;
  static const TClassInfo& StaticClassInfo();

  bool IsChecked() const { return checked_; }
  void SetIsChecked(bool checked);
  const UnicodeString& GroupName() const { return groupName_; }
  void SetGroupName(const UnicodeString& name) { groupName_ = name; }
  TNotifyEvent OnChange;
  UnicodeString DefaultStyleLookupName() const override;

 protected:
  void TextChanged() override;

 private:
  bool checked_ = false;
  UnicodeString groupName_;
};
