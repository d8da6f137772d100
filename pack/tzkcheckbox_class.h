#pragma once

#include "fmx/TCheckBox.h"

class TzkCheckBox : public TCheckBox {
 public:
  explicit TzkCheckBox(TComponent* AOwner);
  ~TzkCheckBox() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkcheckbox_class {
// Puts TzkCheckBox on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkcheckbox_class
