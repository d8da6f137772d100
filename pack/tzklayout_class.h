#pragma once

#include "fmx/TLayout.h"

class TzkLayout : public TLayout {
 public:
  explicit TzkLayout(TComponent* AOwner);
  ~TzkLayout() override;
  static const TClassInfo& StaticClassInfo();
  // Called with the layout as Sender each time the layout's own Enabled changes value.
  TNotifyEvent OnEnabledChanged;

 protected:
  void EnabledChanged() override;
};

namespace tzklayout_class {
// Puts TzkLayout on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzklayout_class
