#include "pack/tzkradiobutton_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkRadioButton::StaticClassInfo();
}  // namespace

TzkRadioButton::TzkRadioButton(TComponent* AOwner) : TRadioButton(AOwner) {
  SetStyleLookup("radiobuttonstyle");
}

TzkRadioButton::~TzkRadioButton() {}

const TClassInfo& TzkRadioButton::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkRadioButton, TRadioButton>("TzkRadioButton").Info();
  return info;
}

namespace tzkradiobutton_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkRadioButton::StaticClassInfo()});
}
}  // namespace tzkradiobutton_class
