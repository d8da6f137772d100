#pragma once

#include "system/UnicodeString.h"

class TComponent;

// Writes a root component and the components it owns as a form file. A property equal to its declared
// default is left out; without a declared default a number 0 and an empty text, set or list are left out.
class TFormWriter {
 public:
  static UnicodeString Write(TComponent* root);
};
