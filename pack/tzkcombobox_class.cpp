#include "pack/tzkcombobox_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkComboBox::StaticClassInfo();
}  // namespace

TzkComboBox::TzkComboBox(TComponent* AOwner) : TComboBox(AOwner) {
  SetStyleLookup("comboeditstyle");
}

TzkComboBox::~TzkComboBox() {}

const TClassInfo& TzkComboBox::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TzkComboBox, TComboBox>("TzkComboBox").Info();
  return info;
}

int TzkComboBox::SelectFirstItem() {
  SetItemIndex(0);
  return 0;
}

namespace tzkcombobox_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkComboBox::StaticClassInfo()});
}
}  // namespace tzkcombobox_class
