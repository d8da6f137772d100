#pragma once

#include "system/UnicodeString.h"

// Writes one shell link (.lnk) through the shell's link object. Callers create it with new for a single
// call and delete it right after; it holds nothing between calls.
class TShortcutMaker {
 public:
  TShortcutMaker() = default;
  ~TShortcutMaker() = default;

  // 0 when the link file was saved, -1 otherwise.
  int CreateShortcut(UnicodeString LinkFile, UnicodeString TargetFile, UnicodeString Description,
                     UnicodeString IconFile, int IconIndex, UnicodeString WorkingDirectory);
  int CreateShortcut(UnicodeString LinkFile, UnicodeString TargetFile, UnicodeString Description);

  int GetErrorText(UnicodeString& Text);
  int ShowShortcutError(UnicodeString Title, UnicodeString Detail);
  int ShowDefaultShortcutError();
};
