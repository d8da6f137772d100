#pragma once

#include "fmx/TStyledControl.h"
#include "fmx/TTextSettings.h"

// A one-line text field. OnChange runs when the text changed, by the program or once the user has
// finished editing (Enter or leaving the field).
class TEdit : public TStyledControl {
 public:
  explicit TEdit(TComponent* AOwner);
  ~TEdit() override;
  static const TClassInfo& StaticClassInfo();

  UnicodeString Text() const;
  void SetText(const UnicodeString& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);
  TTextSettings* TextSettings() const { return textSettings_.get(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnChangeTracking;
  UnicodeString DefaultStyleLookupName() const override;

 private:
  std::unique_ptr<TTextSettings> textSettings_;
  UnicodeString lastText_;
  bool readOnly_ = false;
  int maxLength_ = 0;
};
