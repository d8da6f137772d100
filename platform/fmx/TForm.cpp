/*
 * Registers TForm with nothing beyond TCustomForm and makes empty forms on request.
 */
#include "fmx/TForm.h"

#include "fmx/TClassBuilder.h"

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

const TClassInfo& TForm::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TForm, TCustomForm>("TForm").Info();
  return info;
}

TForm* TForm::CreateNew(TComponent* AOwner) {
  return new TForm(AOwner);
}
