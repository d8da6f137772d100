#include "pack/tzklabel_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkLabel::StaticClassInfo();
}  // namespace

TzkLabel::TzkLabel(TComponent* AOwner) : TLabel(AOwner) {}

TzkLabel::~TzkLabel() {}

const TClassInfo& TzkLabel::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkLabel, TLabel>("TzkLabel").Info();
  return info;
}

namespace tzklabel_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkLabel::StaticClassInfo()});
}
}  // namespace tzklabel_class
