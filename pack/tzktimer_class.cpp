#include "pack/tzktimer_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkTimer::StaticClassInfo();
}  // namespace

TzkTimer::TzkTimer(TComponent* AOwner) : TTimer(AOwner) {}

TzkTimer::~TzkTimer() {}

const TClassInfo& TzkTimer::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkTimer, TTimer>("TzkTimer").Info();
  return info;
}

namespace tzktimer_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkTimer::StaticClassInfo()});
}
}  // namespace tzktimer_class
