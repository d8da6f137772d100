#pragma once

#include <vector>

#include "system/UnicodeString.h"

// The box that tells a person an uninstall was incomplete, for someone who started the uninstaller from a
// shortcut and never sees its output: the text, and under it what was left, one entry a line (the first
// few, then how many more), in a list that scrolls, so a long path is not cut off.
class TLeftBox {
 public:
  // How many entries the list names.
  static constexpr size_t Named = 5;

  // The lines of the list: the first Named entries, then "and N more" when there are more.
  static std::vector<UnicodeString> ListOf(const std::vector<UnicodeString>& Left);

  // Shows the box modally and frees it: 1 when closed with "&Ok", 0 otherwise.
  int Show(const UnicodeString& Title, const UnicodeString& Text, const std::vector<UnicodeString>& Left);
};
