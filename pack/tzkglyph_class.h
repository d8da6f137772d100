#pragma once

#include "fmx/TGlyph.h"

class TzkGlyph : public TGlyph {
 public:
  explicit TzkGlyph(TComponent* AOwner);
  ~TzkGlyph() override;
  static const TClassInfo& StaticClassInfo();
};

namespace tzkglyph_class {
// Puts TzkGlyph on the palette page "zandrik fmx".
void RegisterPackComponent();
}  // namespace tzkglyph_class
