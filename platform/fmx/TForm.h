#pragma once

#include "fmx/TCustomForm.h"

// The plain form. `new TForm(owner)` and TForm::CreateNew(owner) make an empty form without a form file;
// a form class reads its own form file at the end of its constructor with LoadFormResource().
class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  static TForm* CreateNew(TComponent* AOwner);
};
