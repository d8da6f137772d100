#pragma once

#include "TCommonCustomForm.h"

class TCustomForm : public TCommonCustomForm {
 public:
  explicit TCustomForm(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
