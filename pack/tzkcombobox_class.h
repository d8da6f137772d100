#pragma once

#include "fmx/TComboBox.h"

class TzkComboBox : public TComboBox {
 public:
  explicit TzkComboBox(TComponent* AOwner);
  ~TzkComboBox() override;
  static const TClassInfo& StaticClassInfo();
  // Selects the first item; returns 0.
  int SelectFirstItem();
};

namespace tzkcombobox_class {
// Puts TzkComboBox on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkcombobox_class
