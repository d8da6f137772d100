#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/UnicodeString.h"

// A text encoding of the run-time library. The shared objects (UTF8, Unicode, BigEndianUnicode, ANSI,
// ASCII, Default) live for the whole process and are never freed by their users.
class TEncoding {
 public:
  virtual ~TEncoding() = default;
  TEncoding(const TEncoding&) = delete;
  TEncoding& operator=(const TEncoding&) = delete;

  std::vector<uint8_t> GetBytes(const UnicodeString& text) const { return Encode(text.View()); }
  UnicodeString GetString(const std::vector<uint8_t>& bytes) const {
    return Decode(bytes.data(), bytes.size());
  }
  UnicodeString GetString(const uint8_t* bytes, size_t count) const { return Decode(bytes, count); }
  virtual std::vector<uint8_t> GetPreamble() const = 0;
  virtual UnicodeString EncodingName() const = 0;
  virtual int CodePage() const = 0;

  // How many of the leading bytes form whole characters, so that a reader decoding in chunks keeps an
  // incomplete tail for the next chunk.
  virtual size_t CompleteLength(const uint8_t* bytes, size_t count) const = 0;

  // Detects a byte-order mark at the start of buffer and returns its length. With encoding null the
  // mark of any of the standard encodings is recognised and encoding set to it (Default when none is
  // found); otherwise only encoding's own preamble counts.
  static int GetBufferEncoding(const std::vector<uint8_t>& buffer, TEncoding*& encoding);
  static int GetBufferEncoding(const uint8_t* bytes, size_t count, TEncoding*& encoding);

  static TEncoding* const UTF8;
  static TEncoding* const Unicode;
  static TEncoding* const BigEndianUnicode;
  static TEncoding* const ANSI;
  static TEncoding* const ASCII;
  static TEncoding* const Default;

 protected:
  constexpr TEncoding() = default;
  virtual std::vector<uint8_t> Encode(std::u16string_view text) const = 0;
  // Invalid input becomes U+FFFD.
  virtual UnicodeString Decode(const uint8_t* bytes, size_t count) const = 0;
};

class TUTF8Encoding : public TEncoding {
 public:
  constexpr TUTF8Encoding() = default;
  std::vector<uint8_t> GetPreamble() const override;
  UnicodeString EncodingName() const override;
  int CodePage() const override { return 65001; }
  size_t CompleteLength(const uint8_t* bytes, size_t count) const override;

 protected:
  std::vector<uint8_t> Encode(std::u16string_view text) const override;
  UnicodeString Decode(const uint8_t* bytes, size_t count) const override;
};

// UTF-16 little-endian.
class TUnicodeEncoding : public TEncoding {
 public:
  constexpr TUnicodeEncoding() = default;
  std::vector<uint8_t> GetPreamble() const override;
  UnicodeString EncodingName() const override;
  int CodePage() const override { return 1200; }
  size_t CompleteLength(const uint8_t* bytes, size_t count) const override;

 protected:
  virtual bool BigEndian() const { return false; }
  std::vector<uint8_t> Encode(std::u16string_view text) const override;
  UnicodeString Decode(const uint8_t* bytes, size_t count) const override;
};

class TBigEndianUnicodeEncoding : public TUnicodeEncoding {
 public:
  constexpr TBigEndianUnicodeEncoding() = default;
  std::vector<uint8_t> GetPreamble() const override;
  UnicodeString EncodingName() const override;
  int CodePage() const override { return 1201; }

 protected:
  bool BigEndian() const override { return true; }
};

// A single-byte Windows code page (1252, the ANSI one; 20127, US-ASCII), converted by the Windows API's
// MultiByteToWideChar and WideCharToMultiByte. Characters the code page lacks are written as '?'.
class TMBCSEncoding : public TEncoding {
 public:
  explicit constexpr TMBCSEncoding(int codePage) : codePage_(codePage) {}
  std::vector<uint8_t> GetPreamble() const override { return {}; }
  UnicodeString EncodingName() const override;
  int CodePage() const override { return codePage_; }
  size_t CompleteLength(const uint8_t*, size_t count) const override { return count; }

 protected:
  std::vector<uint8_t> Encode(std::u16string_view text) const override;
  UnicodeString Decode(const uint8_t* bytes, size_t count) const override;

 private:
  int codePage_;
};
