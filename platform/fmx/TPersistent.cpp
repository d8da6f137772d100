/*
 * Registers the root persistent class with no parent class. Its Assign always raises
 * EConvertError, naming both classes, with "nil" for a null source.
 */
#include "fmx/TPersistent.h"

#include "fmx/TClassInfo.h"
#include "system/Exception.h"

const TClassInfo& TPersistent::StaticClassInfo() {
  static TClassInfo& info = TClassInfo::Register(typeid(TPersistent), "TPersistent", nullptr);
  return info;
}

void TPersistent::Assign(const TPersistent* source) {
  UnicodeString from = source ? source->ClassName() : UnicodeString("nil");
  throw EConvertError(UnicodeString("Cannot assign a ") + from + " to a " + ClassName());
}
