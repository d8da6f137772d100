#pragma once

#include "fmx/TTimer.h"

class TzkTimer : public TTimer {
 public:
  explicit TzkTimer(TComponent* AOwner);
  ~TzkTimer() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzktimer_class {
// Puts TzkTimer on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzktimer_class
