#pragma once

#include "fmx/TBounds.h"
#include "fmx/TButton.h"

class TzkButton : public TButton {
 public:
  explicit TzkButton(TComponent* AOwner);
  ~TzkButton() override;
  static const TClassInfo& StaticClassInfo();
  TAlignLayout ImageAlignment() const { return FImageAlignment; }
  void SetImageAlignment(TAlignLayout Value);
  TBounds* ImageMargins() const { return FImageMargins; }
  // Copies the four values into the button's own margins; Value stays the caller's.
  void SetImageMargins(TBounds* Value);

 protected:
  // Runs the inherited style application and nothing else.
  void ApplyStyle() override;

 private:
  TBounds* FImageMargins;
  TAlignLayout FImageAlignment;
};

namespace tzkbutton_class {
// Puts TzkButton on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkbutton_class
