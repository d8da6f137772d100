/*
 * Declares the form-file tree view class, adding nothing to TCustomTreeView.
 */
#pragma once

#include "fmx/TCustomTreeView.h"

class TTreeView : public TCustomTreeView {
 public:
  explicit TTreeView(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
};
