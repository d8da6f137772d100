#include "pack/tzkpanel_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkPanel::StaticClassInfo();
}  // namespace

TzkPanel::TzkPanel(TComponent* AOwner) : TPanel(AOwner) {
  SetStyleLookup("panelstyle");
}

TzkPanel::~TzkPanel() {}

const TClassInfo& TzkPanel::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkPanel, TPanel>("TzkPanel").Info();
  return info;
}

namespace tzkpanel_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkPanel::StaticClassInfo()});
}
}  // namespace tzkpanel_class
