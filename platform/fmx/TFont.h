/*
 * A font's family, size and styles; each setter and Assign report a change through OnChange.
 */
#pragma once

#include <functional>

#include "fmx/FmxTypes.h"
#include "fmx/TPersistent.h"

class TFont : public TPersistent {
 public:
  TFont() = default;
  static const TClassInfo& StaticClassInfo();

  const UnicodeString& Family() const { return family_; }
  void SetFamily(const UnicodeString& family);
  // 0 means the style's size.
  float Size() const { return size_; }
  void SetSize(float size);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);

  void Assign(const TPersistent* source) override;
  // Called with no arguments after a change; when left empty, changes go unreported.
  std::function<void()> OnChange;

 private:
  void Changed();
  UnicodeString family_;
  float size_ = 0;
  TFontStyles style_;
};
