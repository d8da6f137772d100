/*
 * Checks TEncoding's fixed instances (UTF-8, UTF-16 in both byte orders, ANSI and ASCII) against
 * hand-written byte data. For each one the tests cover encoding, the byte-order mark, the code
 * page and decoding. They also check how bad input turns into U+FFFD, how GetBufferEncoding spots
 * a byte-order mark, and how CompleteLength finds where a chunk stops holding whole characters.
 */
#include <gtest/gtest.h>

#include "support/HostFiles.h"
#include "system/TEncoding.h"

TEST(Encoding, GetBytesAndPreamblePerEncoding) {
  // Four characters, the last outside the BMP, so the UTF-16 cases need a surrogate pair and come
  // to 10 bytes each.
  const UnicodeString text(u"aé€\U0001F600");
  struct Case {
    TEncoding* encoding;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> preamble;
    int codePage;
  } cases[] = {
      {TEncoding::UTF8, Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}),
       Bytes({0xEF, 0xBB, 0xBF}), 65001},
      {TEncoding::Unicode, Bytes({0x61, 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}), Bytes({0xFF, 0xFE}),
       1200},
      {TEncoding::BigEndianUnicode, Bytes({0, 0x61, 0, 0xE9, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}),
       Bytes({0xFE, 0xFF}), 1201},
      {TEncoding::ANSI, Bytes({0x61, 0xE9, 0x80, '?'}), {}, 1252},
      {TEncoding::ASCII, Bytes({0x61, '?', '?', '?'}), {}, 20127},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.encoding->GetBytes(text), c.bytes) << c.encoding->EncodingName();
    EXPECT_EQ(c.encoding->GetPreamble(), c.preamble) << c.encoding->EncodingName();
    EXPECT_EQ(c.encoding->CodePage(), c.codePage);
    // ANSI and ASCII lose characters to '?' (ASCII four bytes for four characters, ANSI one '?'
    // for the emoji), so decoding their bytes cannot give the text back and the round trip is
    // skipped.
    if (c.codePage != 20127 && c.codePage != 1252) {
      EXPECT_EQ(c.encoding->GetString(c.bytes), text);
    }
  }
  // Without the lost emoji, ANSI does round-trip the first three characters.
  EXPECT_EQ(TEncoding::ANSI->GetString(Bytes({0x61, 0xE9, 0x80})), u"aé€");
  // Default is the very same object as ANSI, so a pointer comparison is enough.
  EXPECT_EQ(TEncoding::Default, TEncoding::ANSI);
}

TEST(Encoding, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    TEncoding* encoding;
    std::vector<uint8_t> bytes;
    std::u16string expected;
  } cases[] = {
      {TEncoding::UTF8, Bytes({'a', 0xFF, 'b'}), u"a\uFFFDb"},
      {TEncoding::UTF8, Bytes({'a', 0xE2, 0x82}), u"a\uFFFD"},              // cut-off sequence
      {TEncoding::UTF8, Bytes({0xC0, 0xAF}), u"\uFFFD\uFFFD"},              // overlong
      {TEncoding::UTF8, Bytes({0xED, 0xA0, 0x80}), u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {TEncoding::Unicode, Bytes({'a', 0, 'b'}), u"a\uFFFD"},               // odd length
      {TEncoding::Unicode, Bytes({0x3D, 0xD8, 'a', 0}), u"\uFFFDa"},        // lone lead surrogate
      {TEncoding::BigEndianUnicode, Bytes({0xDE, 0x00}), u"\uFFFD"},        // lone trail surrogate
      {TEncoding::ASCII, Bytes({'a', 0xE9}), u"a\uFFFD"},
      {TEncoding::ANSI, Bytes({0x81}), u"\u0081"},  // an unassigned byte passes through, as on Windows
  };
  // The expected counts show each bad unit replaced on its own: an overlong pair gives two U+FFFD,
  // an encoded surrogate three, a cut-off tail one, an odd trailing byte one.
  for (const Case& c : cases) {
    EXPECT_EQ(c.encoding->GetString(c.bytes).View(), c.expected) << c.encoding->EncodingName();
  }
}

TEST(Encoding, GetBufferEncodingDetectsPreambles) {
  struct Case {
    std::vector<uint8_t> bytes;
    TEncoding* expected;
    int length;
  } cases[] = {
      {Bytes({0xEF, 0xBB, 0xBF, 'a'}), TEncoding::UTF8, 3},
      {Bytes({0xFF, 0xFE, 'a', 0}), TEncoding::Unicode, 2},
      {Bytes({0xFE, 0xFF, 0, 'a'}), TEncoding::BigEndianUnicode, 2},
      {Bytes({0xEF, 0xBB}), TEncoding::Default, 0},  // too short for the mark
      {Bytes({'a', 'b'}), TEncoding::Default, 0},
      {{}, TEncoding::Default, 0},
  };
  // With found null on entry, GetBufferEncoding picks the encoding from the mark and returns the
  // mark's length; without a full mark it sets Default and returns 0.
  for (const Case& c : cases) {
    TEncoding* found = nullptr;
    EXPECT_EQ(TEncoding::GetBufferEncoding(c.bytes, found), c.length);
    EXPECT_EQ(found, c.expected);
  }
  // A given encoding only recognises its own mark and stays as it is.
  TEncoding* given = TEncoding::UTF8;
  EXPECT_EQ(TEncoding::GetBufferEncoding(Bytes({0xFF, 0xFE, 'a', 0}), given), 0);
  EXPECT_EQ(given, TEncoding::UTF8);
  // The mark is recognised even with no bytes after it, and the length returned is still 3.
  EXPECT_EQ(TEncoding::GetBufferEncoding(Bytes({0xEF, 0xBB, 0xBF}), given), 3);
}

// CompleteLength returns how many leading bytes form whole characters, so a reader can decode
// those and carry the rest into the next chunk.
TEST(Encoding, CompleteLengthKeepsCutOffCharactersForTheNextChunk) {
  struct Case {
    TEncoding* encoding;
    std::vector<uint8_t> bytes;
    size_t complete;
  } cases[] = {
      {TEncoding::UTF8, Bytes({'a', 'b'}), 2},
      {TEncoding::UTF8, Bytes({'a', 0xC3}), 1},
      {TEncoding::UTF8, Bytes({'a', 0xC3, 0xA9}), 3},
      {TEncoding::UTF8, Bytes({'a', 0xE2, 0x82}), 1},
      {TEncoding::UTF8, Bytes({'a', 0xF0, 0x9F, 0x98}), 1},
      {TEncoding::UTF8, Bytes({'a', 0xF0, 0x9F, 0x98, 0x80}), 5},
      {TEncoding::UTF8, Bytes({'a', 0xFF}), 2},  // invalid, not incomplete
      {TEncoding::Unicode, Bytes({'a', 0, 'b'}), 2},
      {TEncoding::Unicode, Bytes({'a', 0, 0x3D, 0xD8}), 2},
      {TEncoding::BigEndianUnicode, Bytes({0, 'a', 0xD8, 0x3D}), 2},
      {TEncoding::ANSI, Bytes({0xE9, 0xE9}), 2},
  };
  // For example, 'a' 0xC3 gives 1 and keeps the lone lead byte, while 'a' 0xFF gives 2 because an
  // invalid byte never completes and is left for the decoder to replace; a UTF-16 lead surrogate
  // at the end is likewise held back.
  for (const Case& c : cases) {
    EXPECT_EQ(c.encoding->CompleteLength(c.bytes.data(), c.bytes.size()), c.complete)
        << c.encoding->EncodingName() << " " << c.bytes.size();
  }
}
