#include "system/TEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "system/Exception.h"

namespace {

// Constant-initialised, so they are usable from any other file's static initialisers.
constinit TUTF8Encoding utf8Encoding;
constinit TUnicodeEncoding unicodeEncoding;
constinit TBigEndianUnicodeEncoding bigEndianEncoding;
constinit TMBCSEncoding ansiEncoding(1252);
constinit TMBCSEncoding asciiEncoding(20127);

bool StartsWith(const uint8_t* bytes, size_t count, const std::vector<uint8_t>& prefix) {
  if (prefix.empty() || count < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (bytes[i] != prefix[i]) return false;
  }
  return true;
}

// A single-byte code page as two tables, built once from ICU's converter.
struct CodePageTable {
  std::array<char16_t, 256> toUnicode{};
  std::unordered_map<char16_t, uint8_t> fromUnicode;
};

std::string IcuConverterName(int codePage) {
  if (codePage == 20127) return "US-ASCII";
  if (codePage == 28591) return "ISO-8859-1";
  return "windows-" + std::to_string(codePage);
}

const CodePageTable& TableOf(int codePage) {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<CodePageTable>> tables;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = tables.find(codePage);
  if (found != tables.end()) return *found->second;

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> converter(
      ucnv_open(IcuConverterName(codePage).c_str(), &status), ucnv_close);
  if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1) {
    throw EEncodingError("No support for code page " + std::to_string(codePage));
  }
  auto table = std::make_unique<CodePageTable>();
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    UChar out[4];
    status = U_ZERO_ERROR;
    ucnv_reset(converter.get());
    const int32_t n = ucnv_toUChars(converter.get(), out, 4, &byte, 1, &status);
    // ICU substitutes SUB (U+001A) for bytes a single-byte page leaves undefined.
    const bool mapped = U_SUCCESS(status) && n == 1 && out[0] != 0xFFFD && (out[0] != 0x1A || b == 0x1A);
    table->toUnicode[b] = mapped ? out[0] : char16_t(0xFFFD);
    if (mapped) table->fromUnicode.emplace(out[0], static_cast<uint8_t>(b));
  }
  return *tables.emplace(codePage, std::move(table)).first->second;
}

}  // namespace

TEncoding* const TEncoding::UTF8 = &utf8Encoding;
TEncoding* const TEncoding::Unicode = &unicodeEncoding;
TEncoding* const TEncoding::BigEndianUnicode = &bigEndianEncoding;
TEncoding* const TEncoding::ANSI = &ansiEncoding;
TEncoding* const TEncoding::ASCII = &asciiEncoding;
TEncoding* const TEncoding::Default = &ansiEncoding;

int TEncoding::GetBufferEncoding(const std::vector<uint8_t>& buffer, TEncoding*& encoding) {
  return GetBufferEncoding(buffer.data(), buffer.size(), encoding);
}

int TEncoding::GetBufferEncoding(const uint8_t* bytes, size_t count, TEncoding*& encoding) {
  if (encoding != nullptr) {
    const std::vector<uint8_t> preamble = encoding->GetPreamble();
    return StartsWith(bytes, count, preamble) ? static_cast<int>(preamble.size()) : 0;
  }
  for (TEncoding* candidate : {UTF8, Unicode, BigEndianUnicode}) {
    const std::vector<uint8_t> preamble = candidate->GetPreamble();
    if (StartsWith(bytes, count, preamble)) {
      encoding = candidate;
      return static_cast<int>(preamble.size());
    }
  }
  encoding = Default;
  return 0;
}

// UTF-8

std::vector<uint8_t> TUTF8Encoding::GetPreamble() const {
  return {0xEF, 0xBB, 0xBF};
}

UnicodeString TUTF8Encoding::EncodingName() const {
  return "Unicode (UTF-8)";
}

size_t TUTF8Encoding::CompleteLength(const uint8_t* bytes, size_t count) const {
  // Look back over at most three bytes for the lead byte of a sequence that the chunk cuts off.
  for (size_t back = 1; back <= 3 && back <= count; ++back) {
    const uint8_t b = bytes[count - back];
    if ((b & 0xC0) == 0x80) continue;
    size_t need = 1;
    if (b >= 0xF0 && b <= 0xF4) {
      need = 4;
    } else if (b >= 0xE0) {
      need = 3;
    } else if (b >= 0xC2) {
      need = 2;
    }
    return need > back && b >= 0xC2 && b <= 0xF4 ? count - back : count;
  }
  return count;
}

std::vector<uint8_t> TUTF8Encoding::Encode(std::u16string_view text) const {
  const std::string utf8 = Utf16ToUtf8(text);
  return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

UnicodeString TUTF8Encoding::Decode(const uint8_t* bytes, size_t count) const {
  return UnicodeString(Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), count)));
}

// UTF-16

std::vector<uint8_t> TUnicodeEncoding::GetPreamble() const {
  return {0xFF, 0xFE};
}

UnicodeString TUnicodeEncoding::EncodingName() const {
  return "Unicode";
}

size_t TUnicodeEncoding::CompleteLength(const uint8_t* bytes, size_t count) const {
  size_t whole = count & ~size_t(1);
  if (whole >= 2) {
    const uint8_t hi = BigEndian() ? bytes[whole - 2] : bytes[whole - 1];
    if ((hi & 0xFC) == 0xD8) whole -= 2;  // a lead surrogate waits for its trail
  }
  return whole;
}

std::vector<uint8_t> TUnicodeEncoding::Encode(std::u16string_view text) const {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    const uint8_t lo = static_cast<uint8_t>(c & 0xFF);
    const uint8_t hi = static_cast<uint8_t>(c >> 8);
    out.push_back(BigEndian() ? hi : lo);
    out.push_back(BigEndian() ? lo : hi);
  }
  return out;
}

UnicodeString TUnicodeEncoding::Decode(const uint8_t* bytes, size_t count) const {
  std::u16string units;
  units.reserve(count / 2 + 1);
  for (size_t i = 0; i + 1 < count; i += 2) {
    units.push_back(BigEndian() ? char16_t(bytes[i] << 8 | bytes[i + 1])
                                : char16_t(bytes[i + 1] << 8 | bytes[i]));
  }
  if (count % 2 != 0) units.push_back(0xFFFD);
  // Unpaired surrogates are not text.
  for (size_t i = 0; i < units.size(); ++i) {
    if (U16_IS_LEAD(units[i]) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1])) {
      ++i;
    } else if (U16_IS_SURROGATE(units[i])) {
      units[i] = 0xFFFD;
    }
  }
  return UnicodeString(std::move(units));
}

std::vector<uint8_t> TBigEndianUnicodeEncoding::GetPreamble() const {
  return {0xFE, 0xFF};
}

UnicodeString TBigEndianUnicodeEncoding::EncodingName() const {
  return "Unicode (Big-Endian)";
}

// Single-byte code pages

UnicodeString TMBCSEncoding::EncodingName() const {
  switch (codePage_) {
    case 1252:
      return "Western European (Windows)";
    case 20127:
      return "US-ASCII";
    default:
      return "Code page " + std::to_string(codePage_);
  }
}

std::vector<uint8_t> TMBCSEncoding::Encode(std::u16string_view text) const {
  const CodePageTable& table = TableOf(codePage_);
  std::vector<uint8_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
      ++i;  // one replacement for the whole pair
      out.push_back('?');
      continue;
    }
    auto found = table.fromUnicode.find(text[i]);
    out.push_back(found != table.fromUnicode.end() ? found->second : uint8_t('?'));
  }
  return out;
}

UnicodeString TMBCSEncoding::Decode(const uint8_t* bytes, size_t count) const {
  const CodePageTable& table = TableOf(codePage_);
  std::u16string units(count, u'\0');
  for (size_t i = 0; i < count; ++i) units[i] = table.toUnicode[bytes[i]];
  return UnicodeString(std::move(units));
}
