#include "pack/tzkeditpath_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkEditPath::StaticClassInfo();
}  // namespace

TzkEditPath::TzkEditPath(TComponent* AOwner) : TzkEdit(AOwner) {
  SetStyleLookup("editstyle");
}

TzkEditPath::~TzkEditPath() {}

const TClassInfo& TzkEditPath::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkEditPath, TzkEdit>("TzkEditPath").Info();
  return info;
}

namespace tzkeditpath_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkEditPath::StaticClassInfo()});
}
}  // namespace tzkeditpath_class
