#pragma once

#include "fmx/TProgressBar.h"

class TzkProgressBar : public TProgressBar {
 public:
  explicit TzkProgressBar(TComponent* AOwner);
  ~TzkProgressBar() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkprogressbar_class {
// Puts TzkProgressBar on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkprogressbar_class
