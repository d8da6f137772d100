#pragma once

#include "fmx/TObject.h"

class TClassInfo;

// An object with published properties that the form files read and write.
class TPersistent : public TObject {
 public:
  static const TClassInfo& StaticClassInfo();
  // Copies the values of source; raises EConvertError when the classes do not fit.
  virtual void Assign(const TPersistent* source);
};
