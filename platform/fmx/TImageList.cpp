#include "TImageList.h"

#include "TClassBuilder.h"

TImageList::TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}

const TClassInfo& TImageList::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TImageList, TCustomImageList>("TImageList").Info();
  return info;
}
