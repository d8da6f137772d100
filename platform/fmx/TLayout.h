#pragma once

#include "fmx/TControl.h"

// An invisible container that only places its children.
class TLayout : public TControl {
 public:
  explicit TLayout(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
