/*
 * A process-wide map from each palette page name to the class names on it, kept in registration
 * order.
 */
#include "fmx/Palette.h"

#include <map>

#include "fmx/TClassInfo.h"

namespace {
std::map<std::u16string, std::vector<UnicodeString>>& Pages() {
  // The map is built on the first call, so it exists whichever file registers first; a class
  // registered twice appears twice.
  static std::map<std::u16string, std::vector<UnicodeString>> pages;
  return pages;
}
}  // namespace

void RegisterComponents(const UnicodeString& page, std::initializer_list<const TClassInfo*> classes) {
  auto& list = Pages()[page.ToU16()];
  for (const TClassInfo* c : classes) list.push_back(c->Name());
}

std::vector<UnicodeString> PaletteClasses(const UnicodeString& page) {
  auto it = Pages().find(page.ToU16());
  return it == Pages().end() ? std::vector<UnicodeString>{} : it->second;
}
