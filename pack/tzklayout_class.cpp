#include "pack/tzklayout_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkLayout::StaticClassInfo();
}  // namespace

TzkLayout::TzkLayout(TComponent* AOwner) : TLayout(AOwner) {}

TzkLayout::~TzkLayout() {}

const TClassInfo& TzkLayout::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TzkLayout, TLayout>("TzkLayout");
    c.Event("OnEnabledChanged", &TzkLayout::OnEnabledChanged);
    return c.Info();
  }();
  return info;
}

void TzkLayout::EnabledChanged() {
  TLayout::EnabledChanged();
  if (OnEnabledChanged) OnEnabledChanged(this);
}

namespace tzklayout_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkLayout::StaticClassInfo()});
}
}  // namespace tzklayout_class
