// Hive files as the registry stand-in reads them: any bytes either parse or raise RegistryHiveError,
// and a hive that parsed is written back in a form that reads back as the same keys and values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "winapi/RegistryHive.h"
#include "winapi/StringApi.h"

namespace {

void ExpectSame(const RegistryHive& read, const RegistryHive& reread) {
  if (read.Keys().size() != reread.Keys().size()) Finding("the rewritten hive has another number of keys");
  for (const RegistryHive::Key& key : read.Keys()) {
    const RegistryHive::Key* again = reread.FindKey(key.path);
    if (again == nullptr) Finding("a key is lost in the rewrite: " + Utf16ToUtf8(key.path));
    if (again->path != key.path)
      Finding("a key changes its spelling in the rewrite: " + Utf16ToUtf8(key.path));
    if (again->values.size() != key.values.size()) Finding("a key has other values after the rewrite");
    for (const RegistryHive::Value& value : key.values) {
      const RegistryHive::Value* v = RegistryHive::FindValue(*again, value.name);
      if (v == nullptr || v->name != value.name || v->isString != value.isString || v->data != value.data)
        Finding("a value changes in the rewrite: " + Utf16ToUtf8(value.name));
    }
  }
}

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
  return s;
}

// "hex:" or "hex(n):" with n one to eight hex digits, then bytes of two hex digits between commas.
bool IsHexValue(std::u16string_view data) {
  const size_t colon = data.find(u':');
  std::u16string_view type = data.substr(0, colon);
  if (type != u"hex") {
    if (type.size() < 6 || type.size() > 13 || !type.starts_with(u"hex(") || !type.ends_with(u")"))
      return false;
    for (char16_t c : type.substr(4, type.size() - 5)) {
      if (!IsHexDigit(c)) return false;
    }
  }
  std::u16string_view list = Trim(data.substr(colon + 1));
  if (list.empty()) return true;
  for (;;) {
    const size_t comma = list.find(u',');
    const std::u16string_view byte = Trim(list.substr(0, comma));
    if (byte.size() != 2 || !IsHexDigit(byte[0]) || !IsHexDigit(byte[1])) return false;
    if (comma == std::u16string_view::npos) return true;
    list = list.substr(comma + 1);
  }
}

// False when a value line of the hive's text holds a hex value that is not well formed. Lines continued
// with a backslash and names with escapes are left to the parser alone.
bool HexValuesWellFormed(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(
        static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view line = std::u16string_view(text).substr(start, end - start);
    start = end + 1;
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    while (!line.empty() && (line.back() == u' ' || line.back() == u'\t')) line.remove_suffix(1);
    size_t equals = std::u16string_view::npos;
    if (line.starts_with(u'@')) {
      equals = 1;
    } else if (line.starts_with(u'"')) {
      const size_t close = line.find(u'"', 1);
      if (close == std::u16string_view::npos ||
          line.substr(0, close).find(u'\\') != std::u16string_view::npos)
        continue;
      equals = close + 1;
    }
    if (equals >= line.size() || line[equals] != u'=') continue;
    const std::u16string_view data = line.substr(equals + 1);
    if (data.ends_with(u'\\')) continue;
    if (data.starts_with(u"hex") && !IsHexValue(data)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RegistryHive hive;
  try {
    hive = RegistryHive::Parse(bytes, u"HKEY_CURRENT_USER", u"fuzz.reg");
  } catch (const RegistryHiveError&) {
    return 0;
  }
  if (!HexValuesWellFormed(bytes)) Finding("a hex value that is not two-digit bytes between commas was read");
  std::string written = hive.Serialize();
  RegistryHive reread;
  try {
    reread = RegistryHive::Parse(written, u"HKEY_CURRENT_USER", u"fuzz.reg");
  } catch (const RegistryHiveError& e) {
    Finding(std::string("a written hive does not read back: ") + e.what());
  }
  ExpectSame(hive, reread);
  if (reread.Serialize() != written) Finding("writing a hive twice gives two forms");
  return 0;
}
