#include "pack/tzktext_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkText::StaticClassInfo();
}  // namespace

TzkText::TzkText(TComponent* AOwner) : TText(AOwner) {}

TzkText::~TzkText() {}

const TClassInfo& TzkText::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkText, TText>("TzkText").Info();
  return info;
}

namespace tzktext_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkText::StaticClassInfo()});
}
}  // namespace tzktext_class
