#pragma once

#include "fmx/TLabel.h"

class TzkLabel : public TLabel {
 public:
  explicit TzkLabel(TComponent* AOwner);
  ~TzkLabel() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzklabel_class {
// Puts TzkLabel on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzklabel_class
