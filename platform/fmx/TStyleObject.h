#pragma once

#include "fmx/TControl.h"

// A named part of a control's loaded style (a button's "glyphstyle").
class TStyleObject : public TControl {
 public:
  explicit TStyleObject(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
