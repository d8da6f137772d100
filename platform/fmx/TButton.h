#pragma once

#include "TCustomButton.h"

class TButton : public TCustomButton {
 public:
  explicit TButton(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
