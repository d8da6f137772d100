#pragma once

#include "fmx/TPanel.h"

class TzkPanel : public TPanel {
 public:
  explicit TzkPanel(TComponent* AOwner);
  ~TzkPanel() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkpanel_class {
// Puts TzkPanel on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkpanel_class
