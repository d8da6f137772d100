#include "uninstaller/TRemovalScope.h"

namespace {

bool IsSeparator(WideChar c) {
  return c == u'\\' || c == u'/';
}

bool IsDriveLetter(WideChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

TRemovalScope::TRemovalScope(const UnicodeString& Folder) : Folder(Folder) {
  Valid = Resolve(Folder, Elements);
}

bool TRemovalScope::Resolve(const UnicodeString& Path, std::vector<UnicodeString>& Elements) {
  Elements.clear();
  std::u16string_view text = Path.View();
  if (text.size() < 3 || !IsDriveLetter(text[0]) || text[1] != u':' || !IsSeparator(text[2])) return false;
  Elements.push_back(UnicodeString(text.substr(0, 2)).UpperCase());
  size_t i = 3;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    std::u16string_view element = text.substr(start, i - start);
    if (element.empty() || element == u".") continue;
    // ".." climbs, but never above the drive, as Windows resolves it.
    if (element == u"..") {
      if (Elements.size() > 1) Elements.pop_back();
      continue;
    }
    Elements.push_back(UnicodeString(element).UpperCase());
  }
  return true;
}

bool TRemovalScope::HoldsEntry(const UnicodeString& Path) const {
  std::vector<UnicodeString> path;
  if (!Valid || !Resolve(Path, path) || path.size() != Elements.size() + 1) return false;
  for (size_t i = 0; i < Elements.size(); ++i) {
    if (path[i] != Elements[i]) return false;
  }
  return true;
}

bool TRemovalScope::IsFolder(const UnicodeString& Path) const {
  std::vector<UnicodeString> path;
  return Valid && Resolve(Path, path) && path == Elements;
}
