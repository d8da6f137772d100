#pragma once

#include "fmx/TActionList.h"

class TzkActionList : public TActionList {
 public:
  explicit TzkActionList(TComponent* AOwner);
  ~TzkActionList() override;
  static const TClassInfo& StaticClassInfo();
  // Sets Enabled of every action of the list; each returns 0.
  int SetActionsEnabled(bool Enabled);
  int EnableActions();
  int DisableActions();
};

namespace tzkactionlist_class {
// Puts TzkActionList on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkactionlist_class
