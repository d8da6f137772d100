#pragma once

#include "fmx/TImageList.h"

class TzkImageList : public TImageList {
 public:
  explicit TzkImageList(TComponent* AOwner);
  ~TzkImageList() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkimagelist_class {
// Puts TzkImageList on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkimagelist_class
