/*
 * Registers TStyleObject as a form-file class derived from TControl, adding no properties of its
 * own.
 */
#include "fmx/TStyleObject.h"

#include "fmx/TClassBuilder.h"

TStyleObject::TStyleObject(TComponent* AOwner) : TControl(AOwner) {}

const TClassInfo& TStyleObject::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TStyleObject, TControl>("TStyleObject").Info();
  return info;
}
