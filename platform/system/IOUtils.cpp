/*
 * Thin wrappers that pass path and existence queries to SysUtilsFiles helpers. GetDirectoryName
 * and GetParent share a local extractor for the folder part.
 */
#include "system/IOUtils.h"

#include "system/SysUtilsFiles.h"

namespace {

// The folder part, keeping the backslash of a root ("C:\", "\") and of "\\" pairs.
UnicodeString ExtractFileDir(const UnicodeString& fileName) {
  std::u16string_view view = fileName.View();
  size_t at = view.find_last_of(u"\\:");
  if (at == std::u16string_view::npos) return UnicodeString();
  // Drops the found backslash unless it follows a colon or another backslash. For C:\a\b.txt the
  // search finds index 4, steps back to 3 and gives C:\a; for C:\b.txt it finds index 2 after the
  // colon and keeps C:\.
  if (at > 0 && view[at] == u'\\' && view[at - 1] != u'\\' && view[at - 1] != u':') --at;
  return fileName.SubString(1, static_cast<int>(at) + 1);
}

}  // namespace

UnicodeString TPath::GetFileNameWithoutExtension(const UnicodeString& fileName) {
  return ChangeFileExt(ExtractFileName(fileName), UnicodeString());
}

UnicodeString TPath::GetDirectoryName(const UnicodeString& fileName) {
  return ExtractFileDir(fileName);
}

UnicodeString TDirectory::GetParent(const UnicodeString& path) {
  return ExtractFileDir(ExcludeTrailingPathDelimiter(path));
}

bool TDirectory::Exists(const UnicodeString& path, bool followLink) {
  return DirectoryExists(path, followLink);
}

bool TFile::Exists(const UnicodeString& path, bool followLink) {
  return FileExists(path, followLink);
}
