/*
 * Declares the panel control, a styled container with its own default style lookup.
 */
#pragma once

#include "fmx/TStyledControl.h"

class TPanel : public TStyledControl {
 public:
  explicit TPanel(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  UnicodeString DefaultStyleLookupName() const override;
};
