#pragma once

#include "fmx/TTextControl.h"

// A text. With AutoSize the label takes the size of its text (its width stays when it wraps).
class TLabel : public TTextControl {
 public:
  explicit TLabel(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  UnicodeString DefaultStyleLookupName() const override;

 protected:
  void TextChanged() override;
  void TextSettingsChanged() override;

 private:
  void FitToText();
  bool autoSize_ = false;
};
