#pragma once

#include <string>

#include "system/UnicodeString.h"
#include "winapi/DriveMap.h"

// A folder that the installer writes to. A record line may name an entry directly inside it and
// nothing else: the uninstaller trusts no path of its record beyond that, so a tampered record cannot
// reach other files. Paths are located on disk as the file functions that remove them resolve them
// (Win32 names, letter case as the disk has it, links on the way followed, with an administrator's rights
// only those the administrator owns), so a path is held exactly when what its removal touches lies in the
// folder.
class TRemovalScope {
 public:
  // A folder that is not a full path with a drive ("C:\..."), or that cannot be resolved, admits nothing.
  explicit TRemovalScope(const UnicodeString& Folder);

  // True when Path names an entry directly inside the folder: not the folder itself, not deeper.
  bool HoldsEntry(const UnicodeString& Path) const;
  // True when Path names the folder itself.
  bool IsFolder(const UnicodeString& Path) const;
  UnicodeString GetFolder() const { return Folder; }

  // True when both paths are full paths that reach the same entry on disk.
  static bool SameEntry(const UnicodeString& A, const UnicodeString& B);
  // True when, with an administrator's rights, the way to Path passes a link that the administrator does
  // not own: another user may have put it there, and nothing is done through it.
  static bool IsRefused(const UnicodeString& Path);

 private:
  // Where a full path ("C:\...") leads on disk; false for any other path or one that does not resolve.
  static bool Locate(const UnicodeString& Path, HostEntry& Entry);

  UnicodeString Folder;
  bool Valid = false;
  // The folder's own entry, and the folder its entries lie in (the same unless it is a link).
  HostEntry Entry;
  std::string Inside;
};
