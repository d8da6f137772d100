#include "pack/tzkmemo_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkMemo::StaticClassInfo();
}  // namespace

TzkMemo::TzkMemo(TComponent* AOwner) : TMemo(AOwner) {
  SetStyleLookup("memostyle");
}

TzkMemo::~TzkMemo() {}

const TClassInfo& TzkMemo::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkMemo, TMemo>("TzkMemo").Info();
  return info;
}

namespace tzkmemo_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkMemo::StaticClassInfo()});
}
}  // namespace tzkmemo_class
