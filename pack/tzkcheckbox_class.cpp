#include "pack/tzkcheckbox_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkCheckBox::StaticClassInfo();
}  // namespace

TzkCheckBox::TzkCheckBox(TComponent* AOwner) : TCheckBox(AOwner) {
  SetStyleLookup("checkboxstyle");
}

TzkCheckBox::~TzkCheckBox() {}

const TClassInfo& TzkCheckBox::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkCheckBox, TCheckBox>("TzkCheckBox").Info();
  return info;
}

namespace tzkcheckbox_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkCheckBox::StaticClassInfo()});
}
}  // namespace tzkcheckbox_class
