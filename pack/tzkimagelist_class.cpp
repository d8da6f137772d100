#include "pack/tzkimagelist_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkImageList::StaticClassInfo();
}  // namespace

TzkImageList::TzkImageList(TComponent* AOwner) : TImageList(AOwner) {}

TzkImageList::~TzkImageList() {}

const TClassInfo& TzkImageList::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkImageList, TImageList>("TzkImageList").Info();
  return info;
}

namespace tzkimagelist_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkImageList::StaticClassInfo()});
}
}  // namespace tzkimagelist_class
