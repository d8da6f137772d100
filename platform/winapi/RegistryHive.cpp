/*
 * Keeps one registry root as a text file in the regedit export format, UTF-16 LE with a byte-order
 * mark, and converts it to and from a list of keys, each with its values. Parse checks every line
 * and throws a RegistryHiveError naming the line for anything it cannot read. Serialize writes the
 * keys sorted by their case-folded segments. Load reads the file without a lock; Update opens the
 * hive's folder, locks it, reads, lets the caller change the hive and writes it back only when the
 * change says so. Keys and values are found by names compared case-insensitively but keep the
 * spelling they were first given.
 */
#include "winapi/RegistryHive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "winapi/DriveMap.h"
#include "winapi/HostFile.h"
#include "winapi/RootMachine.h"
#include "winapi/StringApi.h"

namespace fs = std::filesystem;

namespace {

// The first line a hive must have, and the first line Serialize writes.
constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
// Limits NormalizeKeyPath enforces: levels in a key path, and code units in one segment.
constexpr int kMaxKeyDepth = 512;
constexpr int kMaxKeyName = 255;

// The registry compares names by simple upper-case mapping, one code unit at a time.
std::u16string Fold(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = static_cast<char16_t>(u_toupper(c));
  return out;
}

// The length test is a shortcut: upper-casing one code unit at a time keeps the length, so names
// of different lengths never fold equal.
bool SameName(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && Fold(a) == Fold(b);
}

// Splits at backslashes into folded segments, so Software\App gives SOFTWARE and APP, and the root
// (empty path) gives none.
std::vector<std::u16string> FoldedSegments(const std::u16string& path) {
  std::vector<std::u16string> out;
  std::u16string_view v = path;
  if (v.empty()) return out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = v.find(u'\\', start);
    out.push_back(
        Fold(v.substr(start, at == std::u16string_view::npos ? std::u16string_view::npos : at - start)));
    if (at == std::u16string_view::npos) break;
    start = at + 1;
  }
  return out;
}

// Whole segments are compared, so Software\App\X is below software\app but Software\Apple is not;
// a path is below itself, and every path is below the root, which has no segments.
bool IsBelow(const std::u16string& path, const std::u16string& ancestor) {
  const auto p = FoldedSegments(path);
  const auto a = FoldedSegments(ancestor);
  return p.size() >= a.size() && std::equal(a.begin(), a.end(), p.begin());
}

// Software\App\X gives Software\App; a one-segment path gives the root.
std::u16string ParentOf(const std::u16string& path) {
  const std::size_t at = path.rfind(u'\\');
  return at == std::u16string::npos ? std::u16string() : path.substr(0, at);
}

// Each code unit becomes two bytes, low byte first.
void AppendUtf16Le(std::string& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
}

// Escapes only backslash and quote, the two escapes QuotedText reads back.
std::u16string Quoted(std::u16string_view text) {
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') out.push_back(u'\\');
    out.push_back(c);
  }
  out.push_back(u'"');
  return out;
}

// A string that a quoted value cannot carry (a line break, a NUL) is written as its REG_SZ bytes.
bool NeedsHex(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n' || c == 0; });
}

// The terminator is written too, so A gives hex(1):41,00,00,00; DecodeString drops one trailing
// NUL, so text that itself ends in a NUL reads back unchanged.
std::u16string HexForm(std::u16string_view text) {
  static const char16_t* digits = u"0123456789abcdef";
  std::u16string out = u"hex(1):";
  std::u16string units(text);
  units.push_back(0);
  bool first = true;
  for (char16_t c : units) {
    for (int byte : {c & 0xFF, c >> 8}) {
      if (!first) out.push_back(u',');
      first = false;
      out.push_back(digits[byte >> 4]);
      out.push_back(digits[byte & 15]);
    }
  }
  return out;
}

// Reads the parts of hive lines; source_ names the file in every failure message, and the words
// "does not parse" in it are what Guarded uses to tell corruption from read and write failures.
class Parser {
 public:
  explicit Parser(const std::u16string& source) : source_(source) {}

  [[noreturn]] void Fail(int line, const std::u16string& why) const {
    throw RegistryHiveError(u"The registry hive " + source_ + u" does not parse at line " +
                            Utf8ToUtf16(std::to_string(line)) + u": " + why);
  }
  [[noreturn]] void Fail(int line, const char* why) const { Fail(line, Utf8ToUtf16(why)); }

  // A quoted name or string starting at pos; pos ends after the closing quote.
  std::u16string QuotedText(std::u16string_view line, std::size_t& pos, int lineNo) const {
    std::u16string out;
    ++pos;
    while (pos < line.size()) {
      const char16_t c = line[pos++];
      if (c == u'"') return out;
      if (c == u'\\') {
        if (pos >= line.size() || (line[pos] != u'\\' && line[pos] != u'"'))
          Fail(lineNo, "bad escape in a string");
        out.push_back(line[pos++]);
      } else {
        out.push_back(c);
      }
    }
    Fail(lineNo, "unterminated string");
  }

  static int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  // The bytes of a hex list: two hex digits per byte, commas between bytes (blanks around them are
  // allowed). A one-digit byte, a missing byte between commas or a trailing comma is refused, not read
  // with a separator taken for a digit.
  static bool HexBytes(std::u16string_view hex, std::vector<uint8_t>& bytes) {
    // Example: 41, 00 ,ff gives 41 00 ff; blank or empty text gives no bytes and succeeds; 4,1 and
    // 41, fail.
    bytes.clear();
    std::size_t i = 0;
    auto skipBlanks = [&] {
      while (i < hex.size() && (hex[i] == u' ' || hex[i] == u'\t')) ++i;
    };
    skipBlanks();
    if (i == hex.size()) return true;
    for (;;) {
      if (i + 2 > hex.size()) return false;
      const int high = HexDigit(hex[i]);
      const int low = HexDigit(hex[i + 1]);
      if (high < 0 || low < 0) return false;
      bytes.push_back(static_cast<uint8_t>(high * 16 + low));
      i += 2;
      skipBlanks();
      if (i == hex.size()) return true;
      if (hex[i] != u',') return false;
      ++i;
      skipBlanks();
    }
  }

  // "hex" is REG_BINARY; "hex(n)" names the type by its number, one to eight hex digits.
  static bool HexType(std::u16string_view type, unsigned long& number) {
    if (type == u"hex") {
      number = 3;
      return true;
    }
    // Sizes 6 to 13 are hex( plus one to eight digits plus ), so hex(7) gives 7 while hex() and a
    // nine-digit number are refused, which keeps number within 32 bits.
    if (type.size() < 6 || type.size() > 13 || type.substr(0, 4) != u"hex(" || type.back() != u')')
      return false;
    number = 0;
    for (char16_t c : type.substr(4, type.size() - 5)) {
      const int digit = HexDigit(c);
      if (digit < 0) return false;
      number = number * 16 + static_cast<unsigned long>(digit);
    }
    return true;
  }

  // A quoted string is kept unescaped as text. A typed value is checked and then kept whole, type
  // included (dword:0000002a), so Serialize writes it back as it came and RegQueryValueExW decodes
  // it only when queried. hex(1) alone is decoded into a string.
  RegistryHive::Value ValueData(std::u16string_view data, int lineNo) const {
    RegistryHive::Value value;
    if (!data.empty() && data[0] == u'"') {
      std::size_t pos = 0;
      value.data = QuotedText(data, pos, lineNo);
      if (pos != data.size()) Fail(lineNo, "text after a string value");
      return value;
    }
    if (data == u"-") Fail(lineNo, "a value deletion does not belong in a hive");
    const std::size_t colon = data.find(u':');
    if (colon == std::u16string_view::npos) Fail(lineNo, "a value is neither a string nor a typed value");
    const std::u16string_view type = data.substr(0, colon);
    const std::u16string_view rest = data.substr(colon + 1);
    unsigned long number = 0;
    if (type == u"dword") {
      // A dword must be exactly eight hex digits, so dword:2a is refused.
      if (rest.size() != 8 ||
          std::any_of(rest.begin(), rest.end(), [](char16_t c) { return HexDigit(c) < 0; }))
        Fail(lineNo, "a dword value needs eight hex digits");
    } else if (HexType(type, number)) {
      std::vector<uint8_t> bytes;
      if (!HexBytes(rest, bytes)) Fail(lineNo, "a hex value is not a list of two-digit hex bytes");
      if (number == 1) return DecodeString(bytes, lineNo);
    } else {
      Fail(lineNo, "unknown value type");
    }
    value.isString = false;
    value.data = std::u16string(data);
    return value;
  }

  // A REG_SZ in hex form: UTF-16 LE code units, usually ending in a NUL.
  RegistryHive::Value DecodeString(const std::vector<uint8_t>& bytes, int lineNo) const {
    // Bytes pair into code units, low byte first, and one trailing NUL is dropped: 41 00 00 00
    // gives A, while an odd byte count is refused.
    if (bytes.size() % 2 != 0) Fail(lineNo, "a string value of an odd number of bytes");
    std::u16string text;
    for (std::size_t b = 0; b < bytes.size(); b += 2)
      text.push_back(static_cast<char16_t>(bytes[b] | bytes[b + 1] << 8));
    if (!text.empty() && text.back() == 0) text.pop_back();
    RegistryHive::Value value;
    value.data = std::move(text);
    return value;
  }

 private:
  std::u16string source_;
};

// Its message lacks the parse wording, so Guarded reports it as a write failure rather than as
// corruption.
[[noreturn]] void FailWrite(const fs::path& file, int error) {
  throw RegistryHiveError(u"Cannot write the registry hive " + Utf8ToUtf16(file.string()) + u": " +
                          Utf8ToUtf16(std::strerror(error)));
}

// A hive lies in registry/ of its machine folder, which root uses only when it is sound (RootMachine.h).
bool RootMayUse(const fs::path& file) {
  // Two parent steps climb from the .reg file past registry/ to the machine folder; an empty
  // problem text means the folder is sound.
  return MachineFolderProblem(file.parent_path().parent_path()).empty();
}

}  // namespace

bool NormalizeKeyPath(const std::u16string& path, std::u16string& normalized) {
  std::u16string_view v = path;
  if (!v.empty() && v.back() == u'\\') v.remove_suffix(1);
  // Cleared first, so a false result leaves it empty.
  normalized = std::u16string();
  if (v.empty()) return true;
  int depth = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = v.find(u'\\', start);
    const std::u16string_view seg =
        v.substr(start, at == std::u16string_view::npos ? std::u16string_view::npos : at - start);
    if (seg.empty() || seg.size() > kMaxKeyName || ++depth > kMaxKeyDepth) return false;
    // A line break or other control character cannot be named in a hive file's key header.
    if (std::any_of(seg.begin(), seg.end(), [](char16_t c) { return c < 0x20; })) return false;
    if (at == std::u16string_view::npos) break;
    start = at + 1;
  }
  normalized = std::u16string(v);
  return true;
}

// Keeps the UTF-16 text for Message and a UTF-8 copy for what().
RegistryHiveError::RegistryHiveError(const std::u16string& message)
    : std::runtime_error(Utf16ToUtf8(message)), message_(message) {}

// For example, HKEY_CURRENT_USER is kept in registry/HKEY_CURRENT_USER.reg under SetupRoot().
fs::path RegistryHive::FileOf(const std::u16string& rootName) {
  return SetupRoot() / "registry" / (Utf16ToUtf8(rootName) + ".reg");
}

RegistryHive RegistryHive::Parse(const std::string& bytes, const std::u16string& rootName,
                                 const std::u16string& sourceName) {
  Parser parser(sourceName);
  // The byte-order mark FF FE must come first; after it every two bytes make one code unit, low
  // byte first.
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xFE) {
    parser.Fail(1, "no UTF-16 LE byte-order mark");
  }
  if (bytes.size() % 2 != 0) parser.Fail(1, "an odd number of bytes for UTF-16 text");
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  // Splits at LF and drops a CR before it, so CRLF and LF files both read; text ending in a line
  // break yields one last empty line, which is skipped below.
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }

  RegistryHive hive;
  hive.root_ = rootName;
  // The header must be exactly the first line, with nothing after it, since this line is not
  // trimmed.
  if (lines.empty() || lines[0] != kHeader)
    parser.Fail(1, "the first line is not \"Windows Registry Editor Version 5.00\"");
  Key* current = nullptr;
  const std::u16string foldedRoot = Fold(rootName);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    std::u16string line = lines[i];
    while (!line.empty() && (line.back() == u' ' || line.back() == u'\t')) line.pop_back();
    // Trailing blanks are removed first, so a line of blanks counts as blank and is skipped like a
    // ; comment.
    if (line.empty() || line[0] == u';') continue;
    if (line[0] == u'[') {
      if (line.back() != u']') parser.Fail(lineNo, "a key line does not end with ]");
      std::u16string_view name = std::u16string_view(line).substr(1, line.size() - 2);
      if (!name.empty() && name[0] == u'-') parser.Fail(lineNo, "a key deletion does not belong in a hive");
      const std::size_t slash = name.find(u'\\');
      // The name before the first backslash must be this hive's root in any case; with no
      // backslash, slash is npos and the whole name is compared.
      if (Fold(name.substr(0, slash)) != foldedRoot) parser.Fail(lineNo, u"a key outside " + rootName);
      // [HKEY_CURRENT_USER\], as other tools write the root, is the root itself.
      std::u16string path;
      const std::u16string below =
          slash == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(slash + 1));
      // [HKEY_CURRENT_USER\] gives an empty below and so the root, while a below that normalizes
      // to empty without being empty, such as one extra backslash, is refused.
      if (!NormalizeKeyPath(below, path) || (!below.empty() && path.empty())) {
        parser.Fail(lineNo, u"an invalid key name");
      }
      // A key named again later reuses its entry, so its values merge into the earlier section;
      // missing ancestors are created too.
      current = &hive.CreateKey(path);
      continue;
    }
    std::u16string_view v = line;
    std::u16string name;
    std::size_t pos = 0;
    if (v[0] == u'@') {
      pos = 1;
    } else if (v[0] == u'"') {
      name = parser.QuotedText(v, pos, lineNo);
      // Only @ names the default value, so a quoted empty name is refused and the default cannot
      // appear under two spellings.
      if (name.empty()) parser.Fail(lineNo, "an empty value name (the default value is written @)");
    } else {
      parser.Fail(lineNo, "neither a key nor a value");
    }
    if (current == nullptr) parser.Fail(lineNo, "a value before the first key");
    if (pos >= v.size() || v[pos] != u'=') parser.Fail(lineNo, "no = after the value name");
    std::u16string data(v.substr(pos + 1));
    // A typed value may continue on the next lines after a trailing backslash.
    while (!data.empty() && data[0] != u'"' && data.back() == u'\\') {
      data.pop_back();
      if (++i >= lines.size()) parser.Fail(lineNo, "a continued value at the end of the file");
      std::u16string_view next = lines[i];
      while (!next.empty() && (next[0] == u' ' || next[0] == u'\t')) next.remove_prefix(1);
      data += next;
      while (!data.empty() && (data.back() == u' ' || data.back() == u'\t')) data.pop_back();
    }
    Value value = parser.ValueData(data, lineNo);
    value.name = std::move(name);
    // A value named twice in a key keeps its first spelling and position, with the later data.
    if (Value* existing = FindValue(*current, value.name)) {
      existing->isString = value.isString;
      existing->data = value.data;
    } else {
      current->values.push_back(std::move(value));
    }
  }
  return hive;
}

std::string RegistryHive::Serialize() const {
  std::vector<const Key*> order;
  for (const Key& k : keys_) order.push_back(&k);
  // Comparing folded segment lists puts each key after its parent and orders keys regardless of
  // case: Software, then Software\App, then Software\App\X, then Zeta.
  std::sort(order.begin(), order.end(),
            [](const Key* a, const Key* b) { return FoldedSegments(a->path) < FoldedSegments(b->path); });
  std::u16string text(kHeader);
  text += u"\r\n\r\n";
  for (const Key* k : order) {
    text += u"[";
    text += root_;
    if (!k->path.empty()) {
      text += u"\\";
      text += k->path;
    }
    text += u"]\r\n";
    for (const Value& v : k->values) {
      // The default value has an empty name and is written @.
      text += v.name.empty() ? std::u16string(u"@") : Quoted(v.name);
      text += u"=";
      // Typed values go out as the text they were read as; strings holding a line break or NUL
      // take the hex(1) form, which Parse turns back into the same text.
      if (!v.isString) {
        text += v.data;
      } else if (NeedsHex(v.data)) {
        text += HexForm(v.data);
      } else {
        text += Quoted(v.data);
      }
      text += u"\r\n";
    }
    text += u"\r\n";
  }
  // The byte-order mark Parse requires.
  std::string bytes = "\xFF\xFE";
  AppendUtf16Le(bytes, text);
  return bytes;
}

// A missing file is an empty hive with no keys, so the first write creates it. Any other read
// error is reported as unreadable, and a file that reads but does not parse throws before any
// change can overwrite it.
RegistryHive RegistryHive::FromFile(int error, const std::string& bytes, const fs::path& file,
                                    const std::u16string& rootName) {
  if (error == ENOENT) {
    RegistryHive empty;
    empty.root_ = rootName;
    return empty;
  }
  if (error != 0) throw RegistryHiveError(u"Cannot read the registry hive " + Utf8ToUtf16(file.string()));
  return Parse(bytes, rootName, Utf8ToUtf16(file.string()));
}

RegistryHive RegistryHive::Load(const fs::path& file, const std::u16string& rootName) {
  std::string bytes;
  // Reads without the folder lock, for calls that only look; a machine folder that is not sound
  // reads as EACCES.
  const int error = RootMayUse(file) ? LoadHostFile(file.string(), &bytes) : EACCES;
  return FromFile(error, bytes, file, rootName);
}

void RegistryHive::Update(const fs::path& file, const std::u16string& rootName,
                          const std::function<bool(RegistryHive&)>& change) {
  // The hive is read and written in the folder held here, which the lock is also taken on.
  if (!RootMayUse(file)) FailWrite(file, EACCES);
  UniqueFd folder;
  if (const int error = OpenHostFolder(file.parent_path().string(), true, &folder)) FailWrite(file, error);
  // Every user reads root's hives, as HKEY_LOCAL_MACHINE is read on Windows, but none may list their folder:
  // a folder others cannot open they cannot lock either, and a lock another user held would stop root's
  // every write.
  if (WalksGuarded()) {
    UniqueFd readable(::openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!readable || ::fchmod(readable.Get(), 0711) != 0) FailWrite(file, errno);
  }
  // Reading, changing and writing all happen while this lock is held, so Updates take turns on it
  // and each starts from the file the previous one wrote.
  HostFolderLock lock(folder.Get());
  if (lock.Error() != 0) FailWrite(file, lock.Error());
  std::string bytes;
  // Read through the locked folder's descriptor rather than by the full path again.
  const int read = LoadHostFile(folder.Get(), file.filename().string(), &bytes);
  RegistryHive hive = FromFile(read, bytes, file, rootName);
  // A change that returns false, or throws, leaves the file untouched.
  if (!change(hive)) return;
  bytes = hive.Serialize();
  const int error = WriteHostFile(folder.Get(), file.filename().string(),
                                  [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
  if (error != 0) FailWrite(file, error);
}

// A linear, case-insensitive search over whole paths; the root is the key with the empty path.
RegistryHive::Key* RegistryHive::FindKey(const std::u16string& path) {
  for (Key& k : keys_) {
    if (SameName(k.path, path)) return &k;
  }
  return nullptr;
}

const RegistryHive::Key* RegistryHive::FindKey(const std::u16string& path) const {
  return const_cast<RegistryHive*>(this)->FindKey(path);
}

// Returns an existing key of any spelling as it is. Otherwise it creates the missing ancestors
// first, so A\B\C on an empty hive adds A, A\B and A\B\C. The root key is added only when the
// empty path itself is asked for.
RegistryHive::Key& RegistryHive::CreateKey(const std::u16string& path) {
  if (Key* k = FindKey(path)) return *k;
  if (!path.empty()) {
    const std::u16string parent = ParentOf(path);
    if (!parent.empty()) CreateKey(parent);
  }
  keys_.push_back(Key{path, {}});
  return keys_.back();
}

// Removes the key and every key below it by whole segments; false only when the key does not
// exist.
bool RegistryHive::DeleteKey(const std::u16string& path) {
  if (FindKey(path) == nullptr) return false;
  std::erase_if(keys_, [&](const Key& k) { return IsBelow(k.path, path); });
  return true;
}

RegistryHive::Value* RegistryHive::FindValue(Key& key, const std::u16string& name) {
  for (Value& v : key.values) {
    if (SameName(v.name, name)) return &v;
  }
  return nullptr;
}

const RegistryHive::Value* RegistryHive::FindValue(const Key& key, const std::u16string& name) {
  return FindValue(const_cast<Key&>(key), name);
}

// An existing value keeps its name's spelling and position and becomes a string, whatever its type
// was.
void RegistryHive::SetString(Key& key, const std::u16string& name, const std::u16string& text) {
  if (Value* v = FindValue(key, name)) {
    v->isString = true;
    v->data = text;
    return;
  }
  key.values.push_back(Value{name, true, text});
}

// Removes every value whose name matches case-insensitively and reports whether any went.
bool RegistryHive::DeleteValue(Key& key, const std::u16string& name) {
  const auto before = key.values.size();
  std::erase_if(key.values, [&](const Value& v) { return SameName(v.name, name); });
  return key.values.size() != before;
}
