#include "pack/tzkprogressbar_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkProgressBar::StaticClassInfo();
}  // namespace

TzkProgressBar::TzkProgressBar(TComponent* AOwner) : TProgressBar(AOwner) {
  SetStyleLookup("progressbarstyle");
}

TzkProgressBar::~TzkProgressBar() {}

const TClassInfo& TzkProgressBar::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkProgressBar, TProgressBar>("TzkProgressBar").Info();
  return info;
}

namespace tzkprogressbar_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkProgressBar::StaticClassInfo()});
}
}  // namespace tzkprogressbar_class
