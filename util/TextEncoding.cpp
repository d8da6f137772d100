/*
 * Sorts a file into one of eight encoding classes from its byte-order mark or, lacking one, from
 * its opening bytes, and names each class. DetectTextEncoding is the single detector:
 * OpenTextReader switches on its code to choose a TEncoding, while LoadTextFileToMemo compares the
 * code's name to choose between one whole-file ANSI read and reading line by line.
 */
#include "util/TextEncoding.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>

#include "fmx/TMemo.h"
#include "system/Exception.h"
#include "system/SysUtilsFiles.h"
#include "system/TEncoding.h"
#include "system/TFileStream.h"
#include "system/TStreamReader.h"
#include "system/TStrings.h"

namespace {

// The codes also index the names array in TextEncodingName, so both must keep the same order.
constexpr int kUnknown = 0;
constexpr int kBinary = 1;
constexpr int kAscii = 2;
constexpr int kUtf8Bom = 3;
constexpr int kUtf8NoBom = 4;
constexpr int kUtf16Le = 5;
constexpr int kUtf16Be = 6;
constexpr int kAnsi = 7;

constexpr int64_t kMarkBytes = 4;
constexpr int64_t kScanBytes = 4096;
// Size of each raw read in the ANSI branch and the line reader's buffer size.
constexpr int kChunkBytes = 10000;

int ClassifyScanned(const uint8_t* bytes, size_t n) {
  if (n == 0) return kAscii;
  for (size_t i = 0; i < n; ++i) {
    // Any zero byte makes the sample binary, even when the rest is valid UTF-8.
    if (bytes[i] == 0) return kBinary;
  }
  // expected counts the continuation bytes (80-BF) still owed; leads C2-DF, E0-EF and F0-F4 owe 1,
  // 2 and 3, any other lead is invalid. Example: E9 20 sets expected to 2, then 20 arrives early,
  // so ANSI; C3 A9 closes cleanly, so UTF-8.
  int expected = 0;
  bool valid = true;
  bool allBelow80 = true;
  for (size_t i = 0; i < n && valid; ++i) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      if (expected > 0) valid = false;
      continue;
    }
    allBelow80 = false;
    if (expected > 0) {
      if (b <= 0xBF) {
        --expected;
      } else {
        valid = false;
      }
    } else if (b >= 0xC2 && b <= 0xDF) {
      expected = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      expected = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      expected = 3;
    } else {
      valid = false;
    }
  }
  // A scan stopped at an invalid byte has already seen a byte of 0x80 or above, or broken a sequence
  // that began with one.
  if (allBelow80) return kAscii;
  return valid && expected == 0 ? kUtf8NoBom : kAnsi;
}

}  // namespace

int DetectTextEncoding(UnicodeString path) {
  // The byte stream takes a narrow name in the ANSI code page: a path it cannot spell is not found.
  if (TEncoding::ANSI->GetString(TEncoding::ANSI->GetBytes(path)) != path) return kUnknown;
  // A folder or a device is not a text file.
  if (!FileExists(path)) return kUnknown;
  std::unique_ptr<TFileStream> in;
  try {
    in = std::make_unique<TFileStream>(path, fmOpenRead | fmShareDenyNone);
  } catch (const EFOpenError&) {
    return kUnknown;
  }

  // Zero-filled, and each mark test checks the count read first, so a one-byte file matches no
  // mark.
  std::array<uint8_t, kMarkBytes> mark{};
  const int64_t marked = in->Read(mark.data(), kMarkBytes);
  if (marked >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) return kUtf8Bom;
  if (marked >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) return kUtf16Le;
  if (marked >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) return kUtf16Be;

  // The scan starts again at byte 0, so UTF-16 text with ASCII characters but no mark contains
  // zero bytes and comes out binary.
  in->SetPosition(0);
  std::array<uint8_t, kScanBytes> scan{};
  const int64_t scanned = in->Read(scan.data(), kScanBytes);
  return ClassifyScanned(scan.data(), static_cast<size_t>(scanned));
}

UnicodeString TextEncodingName(int code) {
  static const char* const names[] = {"unknown",   "binary",  "ascii",   "utf8bom",
                                      "utf8nobom", "utf16le", "utf16be", "ansi"};
  if (code < kUnknown || code > kAnsi) return UnicodeString();
  return names[code];
}

TStreamReader* OpenTextReader(UnicodeString path, int bufferSize) {
  // Unknown, binary and ASCII files all read as ASCII, without mark detection.
  TEncoding* encoding = TEncoding::ASCII;
  bool detectBOM = false;
  switch (DetectTextEncoding(path)) {
    case kUtf8Bom:
      encoding = TEncoding::UTF8;
      detectBOM = true;
      break;
    case kUtf8NoBom:
      encoding = TEncoding::UTF8;
      break;
    case kUtf16Le:
      encoding = TEncoding::Unicode;
      detectBOM = true;
      break;
    case kUtf16Be:
      encoding = TEncoding::BigEndianUnicode;
      detectBOM = true;
      break;
    case kAnsi:
      encoding = TEncoding::ANSI;
      detectBOM = true;
      break;
    default:
      break;
  }
  return new TStreamReader(path, encoding, detectBOM, bufferSize);
}

int LoadTextFileToMemo(UnicodeString path, TMemo* memo) {
  if (!FileExists(path)) return -1;
  const UnicodeString name = TextEncodingName(DetectTextEncoding(path));
  TStrings* lines = memo->Lines();

  // These classes are read as raw 10000-byte chunks, each decoded as ANSI, and the joined text is
  // added as one entry.
  if (name == "ansi" || name == "ascii" || name == "binary") {
    TFileStream stream(path, fmOpenRead);
    // Reporting success without the file's text would hide the failure from the caller.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kChunkBytes]);
    if (!buffer) throw EOutOfMemory("Out of memory while reading " + path);
    UnicodeString text;
    for (;;) {
      const int64_t n = stream.ReadData(buffer.get(), kChunkBytes);
      if (n <= 0) break;
      text += TEncoding::ANSI->GetString(buffer.get(), static_cast<size_t>(n));
    }
    lines->Add(text);
    return 0;
  }

  // Any other name, unknown included, reads as UTF-8, with the reader asked to detect a byte-order
  // mark.
  TEncoding* encoding = TEncoding::UTF8;
  if (name == "utf16be") {
    encoding = TEncoding::BigEndianUnicode;
  } else if (name == "utf16le") {
    encoding = TEncoding::Unicode;
  }
  const std::unique_ptr<TStreamReader> reader(new TStreamReader(path, encoding, true, kChunkBytes));
  // One repaint for the whole file; the lines added before a failure still show.
  lines->BeginUpdate();
  // The catch ends the update before rethrowing, so BeginUpdate stays matched even when ReadLine
  // throws.
  try {
    while (!reader->EndOfStream()) lines->Add(reader->ReadLine());
  } catch (...) {
    lines->EndUpdate();
    throw;
  }
  lines->EndUpdate();
  return 0;
}
