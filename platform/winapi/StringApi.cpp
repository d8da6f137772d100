/*
 * Converts text between UTF-8, UTF-16 and the single-byte code pages that IcuConverterName knows,
 * in the Windows calling style. Each single-byte page is turned once into a CodePageTable by
 * BuildTable and cached by TableOf under a mutex, so later conversions are plain table lookups.
 * UTF-8 never touches a table and goes through Utf8ToUtf16 and Utf16ToUtf8. The buffer-facing
 * calls check their arguments, convert the whole text first, and then let CopyOut apply the
 * size-query and too-small-buffer rules, reporting failures through SetLastError.
 */
#include "winapi/StringApi.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "winapi/WinError.h"

namespace {

// A single-byte code page as two tables, built once from ICU's converter.
struct CodePageTable {
  // Indexed by byte value; every entry is filled, with U+FFFD for bytes the page leaves undefined.
  std::array<char16_t, 256> toUnicode{};
  // Holds only mapped characters, so a failed lookup here is what makes Narrow use the default
  // character.
  std::unordered_map<char16_t, char> fromUnicode;
};

const char* IcuConverterName(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_WINDOWS_1252:
      return "windows-1252";
    case CP_US_ASCII:
      return "US-ASCII";
    default:
      return nullptr;
  }
}

// Returns null when ICU cannot open the converter or when the converter may emit more than one
// byte per character, which keeps multi-byte pages out of these one-byte tables.
std::unique_ptr<CodePageTable> BuildTable(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(name, &status), ucnv_close);
  if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1) return nullptr;
  auto table = std::make_unique<CodePageTable>();
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    UChar out[4];
    status = U_ZERO_ERROR;
    // Reset before each byte so that no converter state from the previous byte carries over.
    ucnv_reset(converter.get());
    const int32_t n = ucnv_toUChars(converter.get(), out, 4, &byte, 1, &status);
    // ICU substitutes SUB (U+001A) for bytes a single-byte page leaves undefined.
    const bool mapped = U_SUCCESS(status) && n == 1 && out[0] != 0xFFFD && (out[0] != 0x1A || b == 0x1A);
    table->toUnicode[b] = mapped ? out[0] : char16_t(0xFFFD);
    if (mapped) table->fromUnicode.emplace(out[0], byte);
  }
  return table;
}

// CP_ACP becomes CP_WINDOWS_1252 only after the name lookup, so both share one cache slot and one
// table. A failed build leaves the slot null and is retried on the next call, and a built table is
// never replaced, so returned pointers stay valid.
const CodePageTable* TableOf(UINT codePage) {
  static std::mutex mutex;
  static std::unordered_map<UINT, std::unique_ptr<CodePageTable>> tables;
  const char* name = IcuConverterName(codePage);
  if (name == nullptr) return nullptr;
  if (codePage == CP_ACP) codePage = CP_WINDOWS_1252;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = tables[codePage];
  if (!slot) slot = BuildTable(name);
  return slot.get();
}

bool Unknown(UINT codePage) {
  return codePage != CP_UTF8 && TableOf(codePage) == nullptr;
}

// Copies out into the caller's buffer the Windows way; `Unit` is char or WCHAR.
template <typename Unit, typename Text>
int CopyOut(const Text& out, Unit* buffer, int size) {
  // With size 0 the needed count is returned even for a null buffer; otherwise the buffer must
  // hold the whole text, since nothing is cut short. Example: "abc" with a count of -1 converts
  // four units including the terminator, so a size of 3 fails and a size of 4 returns 4.
  const int needed = static_cast<int>(out.size());
  if (size == 0) return needed;
  if (buffer == nullptr || size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, out.data(), out.size() * sizeof(Unit));
  return needed;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Each byte yields at most one UTF-16 unit (a four-byte sequence gives two), so the byte count
  // is an upper bound.
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    // Advances i past the sequence and yields U+FFFD for an ill-formed one.
    U8_NEXT_OR_FFFD(s, i, length, c);
    if (c <= 0xFFFF) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  const size_t n = utf16.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = utf16[i];
    // A lead unit is combined only when a trail unit follows it; ++i then skips that trail unit.
    if (U16_IS_LEAD(c) && i + 1 < n && U16_IS_TRAIL(utf16[i + 1])) {
      c = U16_GET_SUPPLEMENTARY(c, utf16[i + 1]);
      ++i;
    } else if (U16_IS_SURROGATE(c)) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // Example: U+00E9 gives 0xC0|(0xE9>>6) = 0xC3 and then 0x80|(0xE9&0x3F) = 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string MultiByteToWide(UINT codePage, std::string_view bytes) {
  if (codePage == CP_UTF8) return Utf8ToUtf16(bytes);
  const CodePageTable* table = TableOf(codePage);
  if (table == nullptr) return std::u16string();
  // A single-byte page gives exactly one unit per byte, so the result has the input's length.
  std::u16string units(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) units[i] = table->toUnicode[static_cast<unsigned char>(bytes[i])];
  return units;
}

namespace {

// Expects a code page that Unknown does not reject. For CP_UTF8, defaultChar and usedDefault are
// left untouched.
std::string Narrow(UINT codePage, std::u16string_view text, char defaultChar, bool* usedDefault) {
  if (codePage == CP_UTF8) return Utf16ToUtf8(text);
  const CodePageTable* table = TableOf(codePage);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
      ++i;  // one replacement for the whole pair
      out.push_back(defaultChar);
      *usedDefault = true;
      continue;
    }
    // A lone surrogate is never in fromUnicode, so it becomes the default character.
    auto found = table->fromUnicode.find(text[i]);
    if (found != table->fromUnicode.end()) {
      out.push_back(found->second);
    } else {
      out.push_back(defaultChar);
      *usedDefault = true;
    }
  }
  return out;
}

}  // namespace

std::string WideToMultiByte(UINT codePage, std::u16string_view text) {
  // Rejected here because Narrow relies on a table existing for every page other than UTF-8.
  if (Unknown(codePage)) return std::string();
  bool used = false;
  return Narrow(codePage, text, '?', &used);
}

int MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (Unknown(CodePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A count of -1 includes the terminator, so the output carries a terminating U+0000 as well.
  const size_t count = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  return CopyOut(MultiByteToWide(CodePage, std::string_view(lpMultiByteStr, count)), lpWideCharStr,
                 cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      Unknown(CodePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t count = cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                         : static_cast<size_t>(cchWideChar);
  bool used = false;
  // For CP_UTF8, lpDefaultChar is ignored and Narrow never sets used, so *lpUsedDefaultChar
  // reports FALSE.
  const char defaultChar = CodePage != CP_UTF8 && lpDefaultChar != nullptr ? lpDefaultChar[0] : '?';
  const std::string out = Narrow(CodePage, std::u16string_view(lpWideCharStr, count), defaultChar, &used);
  // Written before CopyOut, so it is set even when the buffer turns out to be too small.
  if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = used ? TRUE : FALSE;
  return CopyOut(out, lpMultiByteStr, cbMultiByte);
}

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    // Adding 32 maps each of A-Z onto a-z; all other code units, including non-ASCII letters, stay
    // as they are.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return out;
}
