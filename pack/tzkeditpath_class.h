#pragma once

#include "pack/tzkedit_class.h"

class TzkEditPath : public TzkEdit {
 public:
  explicit TzkEditPath(TComponent* AOwner);
  ~TzkEditPath() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkeditpath_class {
// Puts TzkEditPath on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkeditpath_class
