#include "TCustomForm.h"

#include "TClassBuilder.h"

TCustomForm::TCustomForm(TComponent* AOwner) : TCommonCustomForm(AOwner) {}

const TClassInfo& TCustomForm::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TCustomForm, TCommonCustomForm>("TCustomForm").Info();
  return info;
}
