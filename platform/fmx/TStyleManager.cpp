#include "TStyleManager.h"

#include <map>

#include "Exception.h"
#include "private/StyleTexts.h"

namespace {

struct TStyleSection {
  UnicodeString rules;
  std::vector<UnicodeString> parts;
};

struct TParsedStyle {
  std::map<std::u16string, TStyleSection> sections;
};

// A style file: "@lookup name" starts the rules of a lookup, "@part name" names a part of it, every
// other line belongs to the rules.
TParsedStyle Parse(const char* text) {
  TParsedStyle style;
  TStyleSection* current = nullptr;
  std::string all(text);
  size_t pos = 0;
  while (pos <= all.size()) {
    size_t end = all.find('\n', pos);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(pos, end - pos);
    pos = end + 1;
    if (line.rfind("@lookup ", 0) == 0) {
      UnicodeString name = UnicodeString(line.substr(8)).Trim().LowerCase();
      current = &style.sections[name.ToU16()];
    } else if (line.rfind("@part ", 0) == 0) {
      if (current) current->parts.push_back(UnicodeString(line.substr(6)).Trim());
    } else if (current) {
      current->rules += UnicodeString(line) + "\n";
    }
    if (end == all.size()) break;
  }
  return style;
}

struct TStyleState {
  UnicodeString active = "WIN10STYLE";
  std::map<std::u16string, TParsedStyle> parsed;
};

TStyleState& State() {
  static TStyleState state;
  return state;
}

const TParsedStyle& Active() {
  TStyleState& s = State();
  std::u16string key = s.active.ToU16();
  auto it = s.parsed.find(key);
  if (it == s.parsed.end()) {
    for (auto& [name, text] : CompiledStyles()) {
      if (UnicodeString(name).UpperCase() == s.active) it = s.parsed.emplace(key, Parse(text)).first;
    }
  }
  if (it == s.parsed.end()) throw EResNotFound(UnicodeString("Resource ") + s.active + " not found");
  return it->second;
}

const TStyleSection* Section(const UnicodeString& lookup) {
  const TParsedStyle& style = Active();
  auto it = style.sections.find(lookup.LowerCase().ToU16());
  return it == style.sections.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<UnicodeString> TStyleManager::StyleNames() {
  std::vector<UnicodeString> names;
  for (auto& [name, text] : CompiledStyles()) names.push_back(UnicodeString(name).UpperCase());
  return names;
}

UnicodeString TStyleManager::ActiveStyle() {
  return State().active;
}

void TStyleManager::SetStyle(const UnicodeString& name) {
  UnicodeString upper = name.UpperCase();
  bool known = false;
  for (auto& n : StyleNames()) known = known || n == upper;
  if (!known) throw EResNotFound(UnicodeString("Resource ") + name + " not found");
  State().active = upper;
  RestyleAll();
}

bool TStyleManager::HasLookup(const UnicodeString& lookup) {
  return Section(lookup) != nullptr;
}

UnicodeString TStyleManager::Rules(const UnicodeString& lookup) {
  const TStyleSection* s = Section(lookup);
  return s ? s->rules : UnicodeString();
}

std::vector<UnicodeString> TStyleManager::Parts(const UnicodeString& lookup) {
  const TStyleSection* s = Section(lookup);
  return s ? s->parts : std::vector<UnicodeString>{};
}
