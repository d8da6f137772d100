#pragma once

#include <functional>
#include <memory>

#include "fmx/FmxTypes.h"
#include "fmx/TFont.h"
#include "fmx/TPersistent.h"

// How a text control draws its text.
class TTextSettings : public TPersistent {
 public:
  TTextSettings();
  ~TTextSettings() override;
  static const TClassInfo& StaticClassInfo();

  TFont* Font() const { return font_.get(); }
  TAlphaColor FontColor() const { return fontColor_; }
  void SetFontColor(TAlphaColor color);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);
  TTextAlign HorzAlign() const { return horzAlign_; }
  void SetHorzAlign(TTextAlign align);
  TTextAlign VertAlign() const { return vertAlign_; }
  void SetVertAlign(TTextAlign align);

  // The control that holds these settings calls this once its constructor has set them: the values
  // become the declared defaults, which a form writer leaves out.
  void StoreAsDefaults();

  void Assign(const TPersistent* source) override;
  std::function<void()> OnChange;

 private:
  void Changed();
  bool defaultWordWrap_ = false;
  TTextAlign defaultHorzAlign_ = TTextAlign::Leading;
  TTextAlign defaultVertAlign_ = TTextAlign::Center;
  std::unique_ptr<TFont> font_;
  TAlphaColor fontColor_ = TAlphaColors::Black;
  bool wordWrap_ = false;
  TTextAlign horzAlign_ = TTextAlign::Leading;
  TTextAlign vertAlign_ = TTextAlign::Center;
};
