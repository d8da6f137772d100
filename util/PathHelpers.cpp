/*
 * Small path helpers over the run-time library. They give a path's drive, drive root, file name
 * and extension without a dot, and a home folder that turns an exception into an empty string. Two
 * further checks accept any text.
 */
#include "util/PathHelpers.h"

#include "system/Exception.h"
#include "system/IOUtils.h"
#include "system/SysUtils.h"
#include "system/SysUtilsFiles.h"

UnicodeString DefaultDrive() {
  return "c:\\";
}

UnicodeString GetHomeFolder() {
  try {
    return GetHomePath();
  } catch (const Exception&) {
    return UnicodeString();
  }
}

UnicodeString DriveOfPath(UnicodeString path) {
  return ExtractFileDrive(path);
}

UnicodeString DriveRootOfPath(UnicodeString path) {
  return DriveOfPath(path) + "\\";
}

UnicodeString FileNameWithoutExt(UnicodeString path) {
  return TPath::GetFileNameWithoutExtension(path);
}

UnicodeString ExtensionWithoutDot(UnicodeString path) {
  if (path.IsEmpty()) return UnicodeString();
  // LastDelimiter gives the 1-based position of the last '.', '\' or ':', or 0 when there is none.
  // There is an extension only when that last delimiter is a dot, so C:\a.b\file gives an empty
  // result.
  const int at = LastDelimiter(".\\:", path);
  if (at == 0 || path[at] != u'.') return UnicodeString();
  return path.SubString(at + 1, path.Length() - at);
}

bool PlaceholderPathCheck1(UnicodeString) {
  return true;
}

bool PlaceholderPathCheck2(UnicodeString) {
  return true;
}
