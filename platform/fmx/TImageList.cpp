/*
 * Registers the image list class under the name TImageList; the class adds nothing but this
 * registration.
 */
#include "fmx/TImageList.h"

#include "fmx/TClassBuilder.h"

TImageList::TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}

const TClassInfo& TImageList::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TImageList, TCustomImageList>("TImageList").Info();
  return info;
}
