/*
 * A button that also carries image margins and an image alignment, both readable from form files
 * under those names. Changing the alignment moves the style's glyph element, if the current style
 * has one, and reapplies the style.
 */
#include "pack/tzkbutton_class.h"

#include "fmx/Palette.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkButton::StaticClassInfo();
}  // namespace

TzkButton::TzkButton(TComponent* AOwner)
    : TButton(AOwner), FImageMargins(new TBounds(TRectF())), FImageAlignment(TAlignLayout::None) {}

TzkButton::~TzkButton() {
  delete FImageMargins;
}

const TClassInfo& TzkButton::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TzkButton, TButton>("TzkButton");
    c.Enum("ImageAlignment", &TzkButton::ImageAlignment, &TzkButton::SetImageAlignment,
           TControl::AlignNames(), TAlignLayout::Left);
    c.Object("ImageMargins", &TzkButton::ImageMargins);
    return c.Info();
  }();
  return info;
}

void TzkButton::SetImageMargins(TBounds* Value) {
  FImageMargins->Assign(Value);
  ApplyStyle();
}

void TzkButton::SetImageAlignment(TAlignLayout Value) {
  // Setting the same value again does nothing, not even a restyle.
  if (Value == FImageAlignment) return;
  FImageAlignment = Value;
  if (auto* glyph = dynamic_cast<TControl*>(FindStyleResource("glyphstyle", false))) glyph->SetAlign(Value);
  ApplyStyle();
}

void TzkButton::ApplyStyle() {
  TButton::ApplyStyle();
}

namespace tzkbutton_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkButton::StaticClassInfo()});
}
}  // namespace tzkbutton_class
