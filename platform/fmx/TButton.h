/*
 * Declares the concrete, form-creatable button whose behaviour lives in TCustomButton.
 */
#pragma once

#include "fmx/TCustomButton.h"

class TButton : public TCustomButton {
 public:
  explicit TButton(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
