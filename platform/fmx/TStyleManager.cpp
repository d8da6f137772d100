#include "fmx/TStyleManager.h"

#include <map>
#include <optional>
#include <string_view>

#include "fmx/private/FmxPrivate.h"
#include "system/Exception.h"
#include "winapi/Resources.h"

namespace {

// The style resources a program may embed, in the order of the Windows versions they draw like.
const char* const kStyleNames[] = {"WIN7STYLE", "WIN8STYLE", "WIN10STYLE", "WIN11STYLE"};

// The machine the stand-ins emulate is a Windows 10 machine, and the framework picks the style of the
// Windows version it runs on.
const char* const kDefaultStyle = "WIN10STYLE";

// Used when the program embeds no style resource (a test program, a tool): every lookup and part the
// controls ask for, without rules, so that Qt draws them plainly and a button still has its glyph part.
const char* const kBuiltInStyle =
    "@lookup buttonstyle\n@part glyphstyle\n@part text\n@lookup labelstyle\n@lookup panelstyle\n"
    "@lookup memostyle\n@lookup editstyle\n@lookup checkboxstyle\n@lookup radiobuttonstyle\n"
    "@lookup comboeditstyle\n@lookup comboboxstyle\n@lookup progressbarstyle\n@lookup treeviewstyle\n";

struct TStyleSection {
  UnicodeString rules;
  std::vector<UnicodeString> parts;
};

using TParsedStyle = std::map<std::u16string, TStyleSection>;

// A style file: "@lookup name" starts the rules of a lookup, "@part name" names a part of it, every
// other line belongs to the rules; lines before the first lookup are the file's comment.
TParsedStyle Parse(std::string_view text) {
  TParsedStyle style;
  TStyleSection* current = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("@lookup ")) {
      UnicodeString name = UnicodeString::FromUtf8(std::string(line.substr(8))).Trim().LowerCase();
      current = &style[name.ToU16()];
    } else if (line.starts_with("@part ")) {
      if (current) current->parts.push_back(UnicodeString::FromUtf8(std::string(line.substr(6))).Trim());
    } else if (current) {
      current->rules += UnicodeString::FromUtf8(std::string(line)) + "\n";
    }
  }
  return style;
}

std::optional<std::string_view> StyleText(const UnicodeString& name) {
  auto data = FindResourceData(name.View(), RT_RCDATA);
  if (!data) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(data->data()), data->size());
}

struct TStyleState {
  // Empty while the built-in style is in use.
  UnicodeString active;
  bool chosen = false;
  std::map<std::u16string, TParsedStyle> parsed;
};

TStyleState& State() {
  static TStyleState state;
  if (!state.chosen) {
    state.chosen = true;
    if (StyleText(kDefaultStyle)) state.active = kDefaultStyle;
  }
  return state;
}

const TParsedStyle& Active() {
  TStyleState& s = State();
  std::u16string key = s.active.ToU16();
  auto it = s.parsed.find(key);
  if (it == s.parsed.end()) {
    std::optional<std::string_view> text = s.active.IsEmpty() ? kBuiltInStyle : StyleText(s.active);
    if (!text) throw EResNotFound(UnicodeString("Resource ") + s.active + " not found");
    it = s.parsed.emplace(key, Parse(*text)).first;
  }
  return it->second;
}

const TStyleSection* Section(const UnicodeString& lookup) {
  const TParsedStyle& style = Active();
  auto it = style.find(lookup.LowerCase().ToU16());
  return it == style.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<UnicodeString> TStyleManager::StyleNames() {
  std::vector<UnicodeString> names;
  for (const char* name : kStyleNames)
    if (StyleText(name)) names.push_back(name);
  return names;
}

UnicodeString TStyleManager::ActiveStyle() {
  return State().active;
}

void TStyleManager::SetStyle(const UnicodeString& name) {
  UnicodeString upper = name.UpperCase();
  bool known = false;
  for (const char* n : kStyleNames) known = known || upper == n;
  if (!known || !StyleText(upper)) throw EResNotFound(UnicodeString("Resource ") + name + " not found");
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
