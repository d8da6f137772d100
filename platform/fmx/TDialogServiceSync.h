#pragma once

#include "system/UnicodeString.h"

// Synchronous dialogs: each returns once the user has closed the dialog.
class TDialogServiceSync {
 public:
  static void ShowMessage(const UnicodeString& message);
};

// Shows a folder dialog in the machine's terms (its drives C: and Z:, Windows paths) with caption as its
// title, starting at the folder root names (a Windows path) or the nearest one above it that exists. True
// with the chosen folder, in its Windows form, in directory; false when cancelled.
bool SelectDirectory(const UnicodeString& caption, const UnicodeString& root, UnicodeString& directory);
