#pragma once

#include <vector>

#include "system/UnicodeString.h"

// The active style: one of the style resources "WIN7STYLE" ... "WIN11STYLE" that the program embeds,
// "WIN10STYLE" at start, or a plain built-in style when the program embeds none. A style holds one rule
// set per lookup name ("buttonstyle", "panelstyle", ...) and the names of the parts it gives a control of
// that lookup.
class TStyleManager {
 public:
  // The style resources the program embeds.
  static std::vector<UnicodeString> StyleNames();
  // The name of the active style resource; empty while the built-in style is in use.
  static UnicodeString ActiveStyle();
  // Raises EResNotFound for a style that is not embedded; restyles the controls that have a style.
  static void SetStyle(const UnicodeString& name);
  static bool HasLookup(const UnicodeString& lookup);
  static UnicodeString Rules(const UnicodeString& lookup);
  static std::vector<UnicodeString> Parts(const UnicodeString& lookup);
};
