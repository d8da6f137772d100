#pragma once

#include "TCustomImageList.h"

class TImageList : public TCustomImageList {
 public:
  explicit TImageList(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
