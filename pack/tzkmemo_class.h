#pragma once

#include "fmx/TMemo.h"

class TzkMemo : public TMemo {
 public:
  explicit TzkMemo(TComponent* AOwner);
  ~TzkMemo() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkmemo_class {
// Puts TzkMemo on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkmemo_class
