#include "pack/tzkglyph_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkGlyph::StaticClassInfo();
}  // namespace

TzkGlyph::TzkGlyph(TComponent* AOwner) : TGlyph(AOwner) {}

TzkGlyph::~TzkGlyph() {}

const TClassInfo& TzkGlyph::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkGlyph, TGlyph>("TzkGlyph").Info();
  return info;
}

namespace tzkglyph_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkGlyph::StaticClassInfo()});
}
}  // namespace tzkglyph_class
