/*
 * Registers TButton with no members of its own, so every published property comes from
 * TCustomButton.
 */
#include "fmx/TButton.h"

#include "fmx/TClassBuilder.h"

TButton::TButton(TComponent* AOwner) : TCustomButton(AOwner) {}

const TClassInfo& TButton::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TButton, TCustomButton>("TButton").Info();
  return info;
}
