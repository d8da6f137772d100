#include "TButton.h"

#include "TClassBuilder.h"

TButton::TButton(TComponent* AOwner) : TCustomButton(AOwner) {}

const TClassInfo& TButton::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TButton, TCustomButton>("TButton").Info();
  return info;
}
