#pragma once

#include "fmx/TRadioButton.h"

class TzkRadioButton : public TRadioButton {
 public:
  explicit TzkRadioButton(TComponent* AOwner);
  ~TzkRadioButton() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkradiobutton_class {
// Puts TzkRadioButton on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkradiobutton_class
