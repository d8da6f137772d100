/*
 * Declares a form class that adds only its class registration.
 */
#pragma once

#include "fmx/TCommonCustomForm.h"

class TCustomForm : public TCommonCustomForm {
 public:
  explicit TCustomForm(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
