#pragma once

#include <vector>

#include "UnicodeString.h"

// The active style resource ("WIN7STYLE" ... "WIN11STYLE"). A style holds one rule set per lookup name
// ("buttonstyle", "panelstyle", ...) and the names of the parts it gives a control of that lookup.
class TStyleManager {
 public:
  static std::vector<UnicodeString> StyleNames();
  static UnicodeString ActiveStyle();
  // Raises EResNotFound for a style that is not built in; restyles the controls that have a style.
  static void SetStyle(const UnicodeString& name);
  static bool HasLookup(const UnicodeString& lookup);
  static UnicodeString Rules(const UnicodeString& lookup);
  static std::vector<UnicodeString> Parts(const UnicodeString& lookup);
};
