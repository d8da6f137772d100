#pragma once

#include <memory>

#include "fmx/TControl.h"
#include "fmx/TTextSettings.h"

// A plain drawn text (no style), clickable, with its own font colour and style.
class TText : public TControl {
 public:
  explicit TText(TComponent* AOwner);
  ~TText() override;
  static const TClassInfo& StaticClassInfo();

  const UnicodeString& Text() const { return text_; }
  void SetText(const UnicodeString& text);
  TTextSettings* TextSettings() const { return textSettings_.get(); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

 private:
  void Update();
  UnicodeString text_;
  std::unique_ptr<TTextSettings> textSettings_;
  bool autoSize_ = false;
};
