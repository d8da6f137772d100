#pragma once

#include "fmx/TText.h"

class TzkText : public TText {
 public:
  explicit TzkText(TComponent* AOwner);
  ~TzkText() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzktext_class {
// Puts TzkText on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzktext_class
