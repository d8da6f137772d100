#pragma once

#include "fmx/TFmxObject.h"

// A form's own style container. The stand-in keeps the name of the style it holds; the active style
// resource draws the controls.
class TStyleBook : public TFmxObject {
 public:
  explicit TStyleBook(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();

  bool UseStyleManager() const { return useStyleManager_; }
  void SetUseStyleManager(bool value) { useStyleManager_ = value; }

 private:
  bool useStyleManager_ = false;
};
