/*
 * Implements the run-time library's text encodings (UTF-8, UTF-16 in both byte orders, and
 * single-byte Windows code pages), each turning UTF-16 text into bytes and back. The shared
 * instances are process-wide objects reached through the TEncoding static pointers, and
 * GetBufferEncoding compares their preambles against a buffer to detect a byte-order mark.
 * CompleteLength lets a reader that decodes in chunks stop before a cut-off character and carry
 * its bytes into the next chunk. TBigEndianUnicodeEncoding reuses all of TUnicodeEncoding's
 * conversion code and changes only the byte order, through BigEndian.
 */
#include "system/TEncoding.h"

#include <unicode/utf16.h>

#include <string>
#include <string_view>

#include "system/Exception.h"
#include "winapi/StringApi.h"

namespace {

// Constant-initialised, so they are usable from any other file's static initialisers.
constinit TUTF8Encoding utf8Encoding;
constinit TUnicodeEncoding unicodeEncoding;
constinit TBigEndianUnicodeEncoding bigEndianEncoding;
constinit TMBCSEncoding ansiEncoding(1252);
constinit TMBCSEncoding asciiEncoding(20127);

bool StartsWith(const uint8_t* bytes, size_t count, const std::vector<uint8_t>& prefix) {
  // An empty preamble never matches, so a code-page encoding, which has no mark, is never detected
  // and reports length 0.
  if (prefix.empty() || count < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (bytes[i] != prefix[i]) return false;
  }
  return true;
}

}  // namespace

TEncoding* const TEncoding::UTF8 = &utf8Encoding;
TEncoding* const TEncoding::Unicode = &unicodeEncoding;
TEncoding* const TEncoding::BigEndianUnicode = &bigEndianEncoding;
TEncoding* const TEncoding::ANSI = &ansiEncoding;
TEncoding* const TEncoding::ASCII = &asciiEncoding;
// Default and ANSI point to the same object, so a pointer compared against either gives the same
// answer.
TEncoding* const TEncoding::Default = &ansiEncoding;

int TEncoding::GetBufferEncoding(const std::vector<uint8_t>& buffer, TEncoding*& encoding) {
  return GetBufferEncoding(buffer.data(), buffer.size(), encoding);
}

int TEncoding::GetBufferEncoding(const uint8_t* bytes, size_t count, TEncoding*& encoding) {
  if (encoding != nullptr) {
    const std::vector<uint8_t> preamble = encoding->GetPreamble();
    // An encoding chosen by the caller is never replaced. Whether the buffer starts with that
    // encoding's own mark decides only between skipping preamble.size() bytes and skipping 0.
    return StartsWith(bytes, count, preamble) ? static_cast<int>(preamble.size()) : 0;
  }
  // The three marks differ in their first bytes, so at most one of them can match.
  for (TEncoding* candidate : {UTF8, Unicode, BigEndianUnicode}) {
    const std::vector<uint8_t> preamble = candidate->GetPreamble();
    if (StartsWith(bytes, count, preamble)) {
      encoding = candidate;
      return static_cast<int>(preamble.size());
    }
  }
  // With no mark, the buffer is taken as Default, the ANSI code page, and no bytes are skipped.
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
    // Continuation bytes (10xxxxxx) are stepped over until a lead byte or a single-byte character
    // is found.
    if ((b & 0xC0) == 0x80) continue;
    size_t need = 1;
    if (b >= 0xF0 && b <= 0xF4) {
      need = 4;
    } else if (b >= 0xE0) {
      need = 3;
    } else if (b >= 0xC2) {
      need = 2;
    }
    // The tail is held back only when its lead byte is valid (0xC2..0xF4) and announces more bytes
    // than are present. A buffer ending in E2 82 finds lead E2 at back 2, which needs 3, so count
    // - 2 is returned. One ending in E2 82 AC finds the lead at back 3, and the whole buffer
    // counts. Invalid leads pass through for Decode.
    return need > back && b >= 0xC2 && b <= 0xF4 ? count - back : count;
  }
  // Three trailing continuation bytes, or a buffer made only of them, are all handed to the
  // decoder.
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
  // An odd last byte cannot complete a unit, so counting starts from the largest even length.
  size_t whole = count & ~size_t(1);
  if (whole >= 2) {
    // The high byte of the last unit comes first in big-endian order and second in little-endian
    // order. Every lead surrogate D800..DBFF has a high byte D8..DB, which the mask 0xFC reduces
    // to D8, so a little-endian buffer ending in 3D D8 keeps those two bytes back.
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
  // A dangling odd byte becomes one replacement character.
  if (count % 2 != 0) units.push_back(0xFFFD);
  // Unpaired surrogates are not text.
  for (size_t i = 0; i < units.size(); ++i) {
    // A valid lead/trail pair is skipped as one character. Any other surrogate, whether a lone
    // lead or a stray trail, is replaced in place with U+FFFD.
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
      // Other code pages are named by number, as "Code page 437".
      return "Code page " + std::to_string(codePage_);
  }
}

// The conversions are the Windows API's, so every ANSI text of the machine (link files, batch files,
// string lists) reads and writes the same bytes.
std::vector<uint8_t> TMBCSEncoding::Encode(std::u16string_view text) const {
  const std::string bytes = WideToMultiByte(static_cast<UINT>(codePage_), text);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

UnicodeString TMBCSEncoding::Decode(const uint8_t* bytes, size_t count) const {
  return UnicodeString(MultiByteToWide(static_cast<UINT>(codePage_),
                                       std::string_view(reinterpret_cast<const char*>(bytes), count)));
}
