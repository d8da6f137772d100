#pragma once

#include "fmx/TEdit.h"

class TzkEdit : public TEdit {
 public:
  explicit TzkEdit(TComponent* AOwner);
  ~TzkEdit() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkedit_class {
// Puts TzkEdit on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkedit_class
