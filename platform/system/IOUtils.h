#pragma once

#include "system/UnicodeString.h"

// The record-style path and file helpers of the run-time library, over Windows paths.
class TPath {
 public:
  // The last path element without its extension: "report" for C:\dir\report.txt.
  static UnicodeString GetFileNameWithoutExtension(const UnicodeString& fileName);
  // The folder part without a closing backslash, except at a drive root: C:\a for C:\a\b.txt, C:\ for
  // C:\b.txt.
  static UnicodeString GetDirectoryName(const UnicodeString& fileName);
};

class TDirectory {
 public:
  // The folder that holds the given folder (a closing backslash is ignored).
  static UnicodeString GetParent(const UnicodeString& path);
  static bool Exists(const UnicodeString& path, bool followLink = true);
};

class TFile {
 public:
  static bool Exists(const UnicodeString& path, bool followLink = true);
};
