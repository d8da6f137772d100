/*
 * Declares TImageList, a registered TCustomImageList with no members of its own.
 */
#pragma once

#include "fmx/TCustomImageList.h"

class TImageList : public TCustomImageList {
 public:
  explicit TImageList(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
