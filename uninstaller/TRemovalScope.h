#pragma once

#include <vector>

#include "system/UnicodeString.h"

// A folder that the installer writes to. A record line may name an entry directly inside it and
// nothing else: the uninstaller trusts no path of its record beyond that, so a tampered record cannot
// reach other files. Paths are compared the way Windows resolves them: either separator, "." and ".."
// resolved, letter case ignored.
class TRemovalScope {
 public:
  // A folder that cannot be resolved (relative, no drive, empty) admits nothing.
  explicit TRemovalScope(const UnicodeString& Folder);

  // True when Path names an entry directly inside the folder: not the folder itself, not deeper.
  bool HoldsEntry(const UnicodeString& Path) const;
  // True when Path names the folder itself.
  bool IsFolder(const UnicodeString& Path) const;
  UnicodeString GetFolder() const { return Folder; }

  // Resolves an absolute Windows path ("C:\..." with a drive letter) into its drive and elements, each
  // in upper case; false for a relative path, a share or a device path.
  static bool Resolve(const UnicodeString& Path, std::vector<UnicodeString>& Elements);

 private:
  UnicodeString Folder;
  bool Valid = false;
  std::vector<UnicodeString> Elements;
};
