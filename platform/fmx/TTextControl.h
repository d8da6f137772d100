#pragma once

#include <memory>

#include "fmx/TStyledControl.h"
#include "fmx/TTextSettings.h"

// A styled control that shows a text with text settings (labels, buttons, check boxes).
class TTextControl : public TStyledControl {
 public:
  explicit TTextControl(TComponent* AOwner);
  ~TTextControl() override;
  static const TClassInfo& StaticClassInfo();

  const UnicodeString& Text() const { return text_; }
  void SetText(const UnicodeString& text);
  TTextSettings* TextSettings() const { return textSettings_.get(); }
  TFont* Font() const { return textSettings_->Font(); }
  TAlphaColor FontColor() const { return textSettings_->FontColor(); }
  void SetFontColor(TAlphaColor color) { textSettings_->SetFontColor(color); }

  void ActionChanged() override;

 protected:
  // Bring the widget up to date with the text and with the settings.
  virtual void TextChanged();
  virtual void TextSettingsChanged();

 private:
  UnicodeString text_;
  std::unique_ptr<TTextSettings> textSettings_;
};
