#pragma once

#include "TControl.h"

// An invisible container that only places its children.
class TLayout : public TControl {
 public:
  explicit TLayout(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
