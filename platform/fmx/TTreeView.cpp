/*
 * Registers TTreeView as a form-file class derived from TCustomTreeView.
 */
#include "fmx/TTreeView.h"

#include "fmx/TClassBuilder.h"

TTreeView::TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}

const TClassInfo& TTreeView::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TTreeView, TCustomTreeView>("TTreeView").Info();
  return info;
}
