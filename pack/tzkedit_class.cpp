#include "pack/tzkedit_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkEdit::StaticClassInfo();
}  // namespace

TzkEdit::TzkEdit(TComponent* AOwner) : TEdit(AOwner) {
  SetStyleLookup("editstyle");
}

TzkEdit::~TzkEdit() {}

const TClassInfo& TzkEdit::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkEdit, TEdit>("TzkEdit").Info();
  return info;
}

namespace tzkedit_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkEdit::StaticClassInfo()});
}
}  // namespace tzkedit_class
