/*
 * Registers TCustomForm under TCommonCustomForm with no properties of its own; the constructor
 * only passes the owner on.
 */
#include "fmx/TCustomForm.h"

#include "fmx/TClassBuilder.h"

TCustomForm::TCustomForm(TComponent* AOwner) : TCommonCustomForm(AOwner) {}

const TClassInfo& TCustomForm::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TCustomForm, TCommonCustomForm>("TCustomForm").Info();
  return info;
}
