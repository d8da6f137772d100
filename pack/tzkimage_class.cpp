#include "pack/tzkimage_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkImage::StaticClassInfo();
}  // namespace

TzkImage::TzkImage(TComponent* AOwner) : TImage(AOwner) {}

TzkImage::~TzkImage() {}

const TClassInfo& TzkImage::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkImage, TImage>("TzkImage").Info();
  return info;
}

namespace tzkimage_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkImage::StaticClassInfo()});
}
}  // namespace tzkimage_class
