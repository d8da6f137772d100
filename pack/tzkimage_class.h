#pragma once

#include "fmx/TImage.h"

class TzkImage : public TImage {
 public:
  explicit TzkImage(TComponent* AOwner);
  ~TzkImage() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkimage_class {
// Puts TzkImage on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkimage_class
