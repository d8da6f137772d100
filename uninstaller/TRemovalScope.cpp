/*
 * Resolves full drive-letter paths to disk entries and compares them: the constructor fixes the
 * folder's own entry and the folder its entries lie in, and the const queries match against those,
 * admitting nothing when either lookup failed.
 */
#include "uninstaller/TRemovalScope.h"

namespace {

bool IsSeparator(WideChar c) {
  return c == u'\\' || c == u'/';
}

bool IsDriveLetter(WideChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The installer writes full paths only; a relative one would depend on where the uninstaller was started.
bool IsFullPath(const UnicodeString& Path) {
  const std::u16string_view text = Path.View();
  // "C:\x" and "c:/x" pass; "C:x", "\\server\share" and "x\y" do not.
  return text.size() >= 3 && IsDriveLetter(text[0]) && text[1] == u':' && IsSeparator(text[2]);
}

}  // namespace

TRemovalScope::TRemovalScope(const UnicodeString& Folder) : Folder(Folder) {
  // Both lookups are needed: Entry serves IsFolder, Inside serves HoldsEntry.
  Valid = Locate(Folder, Entry) && LocateWindowsFolder(Folder.View(), &Inside) == ERROR_SUCCESS;
}

bool TRemovalScope::Locate(const UnicodeString& Path, HostEntry& Entry) {
  return IsFullPath(Path) && LocateWindowsEntry(Path.View(), &Entry) == ERROR_SUCCESS;
}

bool TRemovalScope::HoldsEntry(const UnicodeString& Path) const {
  HostEntry entry;
  return Valid && Locate(Path, entry) && entry.folder == Inside;
}

bool TRemovalScope::IsFolder(const UnicodeString& Path) const {
  HostEntry entry;
  return Valid && Locate(Path, entry) && entry == Entry;
}

bool TRemovalScope::SameEntry(const UnicodeString& A, const UnicodeString& B) {
  HostEntry a;
  HostEntry b;
  return Locate(A, a) && Locate(B, b) && a == b;
}

bool TRemovalScope::IsRefused(const UnicodeString& Path) {
  HostEntry entry;
  return IsFullPath(Path) && LocateWindowsEntry(Path.View(), &entry) == ERROR_ACCESS_DENIED;
}
