/*
 * Creates a layout control with no widget installed by itself, asks WidgetOf for its widget once
 * and starts at 120 by 100.
 */
#include "fmx/TLayout.h"

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TLayout::TLayout(TComponent* AOwner) : TControl(AOwner) {
  WidgetOf(this);
  SetBounds(0, 0, 120, 100);
}

const TClassInfo& TLayout::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TLayout, TControl>("TLayout").Info();
  return info;
}
