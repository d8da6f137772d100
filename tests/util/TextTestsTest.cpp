/*
 * Tests the predicates and small converters in TextTests: ASCII-only case and space checks, checks
 * on a character's neighbours, Latin-1 and UTF-8 range checks, number and byte-size formatting,
 * crt-based random numbers and regular-expression matching. Locale-dependent formatting runs under
 * a ScopedLocale, and the random tests seed crt with 1 so that the draws are fixed.
 */
#include "util/TextTests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crt/crt.h"
#include "support/ScopedLocale.h"
#include "system/Exception.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Only A to Z and a to z count, so non-ASCII letters make every answer false. IsSingleUpperCase is
// true only for a text that is exactly one upper-case letter.
TEST(TextTests, LetterCaseIsAsciiOnly) {
  struct Case {
    const char* text;
    bool upper, lower, single;
  };
  const Case cases[] = {
      {"", false, false, false},         {"A", true, false, true},       {"AB", true, false, false},
      {"a", false, true, false},         {"aB", true, true, false},      {"\xC3\x89", false, false, false},
      {"\xC3\xA9", false, false, false}, {"123 !", false, false, false}, {"z", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HasUpperCase(c.text), c.upper);
    EXPECT_EQ(HasLowerCase(c.text), c.lower);
    EXPECT_EQ(IsSingleUpperCase(c.text), c.single);
  }
}

// Only U+0020 counts as a space; tabs do not. A single space both starts and ends the text, while
// a double space needs two spaces side by side.
TEST(TextTests, SpacesAtTheEndsAndDoubled) {
  struct Case {
    const char* text;
    bool starts, ends, twice;
  };
  const Case cases[] = {
      {"", false, false, false},    {" ", true, true, false},       {"  ", true, true, true},
      {"a b", false, false, false}, {" a", true, false, false},     {"a ", false, true, false},
      {"a  b", false, false, true}, {"\ta\t", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    EXPECT_EQ(StartsWithSpace(c.text), c.starts);
    EXPECT_EQ(EndsWithSpace(c.text), c.ends);
    EXPECT_EQ(HasDoubleSpace(c.text), c.twice);
  }
}

TEST(TextTests, CharactersAndTheirNeighbours) {
  EXPECT_TRUE(ContainsChar("a,b", u','));
  EXPECT_FALSE(ContainsChar("", u','));
  EXPECT_TRUE(ContainsUnderscore("snake_case"));
  EXPECT_FALSE(ContainsUnderscore("kebab-case"));
  EXPECT_TRUE(ContainsDot("kelvory.exe"));
  EXPECT_FALSE(ContainsDot("kelvory"));

  struct Case {
    const char* text;
    WideChar ch;
    bool spaceBefore, spaceAfter, charWithoutSpace, spaceWithoutChar;
  };
  // For any ch other than the space, HasSpaceBeforeChar and HasSpaceAfterChar ask whether some ch
  // has a space directly before or after it. HasCharWithoutSpaceBefore asks whether some ch lacks
  // a space before it, counting a ch at the very start. HasSpaceWithoutCharBefore asks whether
  // some space is preceded by something other than ch, counting a space at the start.
  const Case cases[] = {
      {"a ,b", u',', true, false, false, true},
      {"a, b", u',', false, true, true, false},
      {",a", u',', false, false, true, false},
      {"a ,,b", u',', true, false, true, true},
      {"a b", u',', false, false, false, true},
      {"", u',', false, false, false, false},
      {" ,", u',', true, false, false, true},
      {", ", u',', false, true, true, false},
      // With ch equal to the space three answers are always false and one is true.
      {"a b", u' ', false, false, true, false},
      {"  ", u' ', false, false, true, false},
      {"ab", u' ', false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "] with " + static_cast<char>(c.ch));
    EXPECT_EQ(HasSpaceBeforeChar(c.text, c.ch), c.spaceBefore);
    EXPECT_EQ(HasSpaceAfterChar(c.text, c.ch), c.spaceAfter);
    EXPECT_EQ(HasCharWithoutSpaceBefore(c.text, c.ch), c.charWithoutSpace);
    EXPECT_EQ(HasSpaceWithoutCharBefore(c.text, c.ch), c.spaceWithoutChar);
  }
}

TEST(TextTests, EmptinessAndLatinOne) {
  EXPECT_TRUE(IsEmptyText(""));
  EXPECT_FALSE(IsEmptyText(" "));
  // AllCharsBelow256 is false for an empty text. A character at U+0100, or the surrogate pair for
  // U+1F600, also makes it false.
  EXPECT_FALSE(AllCharsBelow256(""));
  EXPECT_TRUE(AllCharsBelow256(UnicodeString(u"\u00FF")));
  EXPECT_TRUE(AllCharsBelow256(UnicodeString(u"abc\u00E9")));
  EXPECT_FALSE(AllCharsBelow256(UnicodeString(u"a\u0100")));
  EXPECT_FALSE(AllCharsBelow256(UnicodeString(u"\U0001F600")));
}

// Only the byte pattern is checked. A lead byte must be followed by the right number of
// continuation bytes, and a continuation byte, F8 or FF cannot start a sequence. Over-long forms
// (C0 80), encoded surrogates (ED A0 80) and the lead byte F5 are accepted, and an empty range is
// valid.
TEST(TextTests, Utf8ValidityLooksOnlyAtLeadAndContinuationBytes) {
  struct Case {
    Bytes bytes;
    bool valid;
  };
  const Case cases[] = {
      {{}, true},
      {{0x41, 0xC3, 0xA9}, true},
      {{0xC3}, false},
      {{0x80}, false},
      {{0xF8}, false},
      {{0xFF, 0x41}, false},
      {{0xC3, 0x41}, false},
      {{0xC0, 0x80}, true},
      {{0xF5, 0x80, 0x80, 0x80}, true},
      {{0xED, 0xA0, 0x80}, true},
      {{0xE2, 0x82, 0xAC}, true},
      {{0xE2, 0x82}, false},
      {{0xF0, 0x9F, 0x98, 0x80, 0x41}, true},
      {{0xF0, 0x9F, 0x98, 0xC0}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(IsValidUtf8(cases[i].bytes.cbegin(), cases[i].bytes.cend()), cases[i].valid);
  }
  // The range ends after C3, so the sequence counts as cut even though A9 follows in memory.
  const Bytes cutInside{0x41, 0xC3, 0xA9, 0x42};
  EXPECT_FALSE(IsValidUtf8(cutInside.cbegin(), cutInside.cbegin() + 2)) << "only the given range counts";
}

TEST(TextTests, Conversions) {
  EXPECT_EQ(BoolToYesNo(true), "Yes");
  EXPECT_EQ(BoolToYesNo(false), "No");

  // Eight digits, most significant bit first, with negative chars taken as their byte value, so
  // 0x80 gives 10000000.
  const std::pair<char, const char*> binary[] = {
      {0, "00000000"}, {5, "00000101"}, {127, "01111111"}, {'\x80', "10000000"}, {'\xFF', "11111111"},
  };
  for (auto [byte, text] : binary) EXPECT_EQ(ByteToBinary(byte), text) << int(byte);

  // FormatDottedId joins characters 1–2, 3–5 and 6–8 with dots, then adds a hyphen and at most two
  // characters from position 10 on. Character 9 is dropped. Missing characters leave their pieces
  // empty, so an empty text gives ..-.
  const std::pair<const char*, const char*> dotted[] = {
      {"abcdefgh-k", "ab.cde.fgh-k"},
      {"abcdefghij", "ab.cde.fgh-j"},
      {"ab", "ab..-"},
      {"", "..-"},
      {"abcdefghijkl", "ab.cde.fgh-jk"},
      {"abcd", "ab.cd.-"},
  };
  for (auto [in, out] : dotted) EXPECT_EQ(FormatDottedId(in), out) << in;

  // MakeText gives a text of the requested length, and an empty one for a zero or negative length.
  EXPECT_EQ(MakeText(3).Length(), 3);
  EXPECT_EQ(MakeText(0), "");
  EXPECT_EQ(MakeText(-4), "");
  EXPECT_EQ(MinInt(-3, 2), -3);
  EXPECT_EQ(MinInt(7, 7), 7);
}

// Formatting follows the user's locale, read from the environment on every call.
TEST(TextTests, ByteSizesScaleBy1024AndChooseTheUnitOnTheExactValue) {
  // The unit is chosen on the exact count before dividing by 1024 and rounding to two places. So
  // 1048575 stays in KB and shows as 1024.00 KB. Negative counts, down to INT_MIN, always stay in
  // Bytes.
  const std::pair<int, const char*> cases[] = {
      {0, "0.00 Bytes"},       {1023, "1023.00 Bytes"},
      {1024, "1.00 KB"},       {1536, "1.50 KB"},
      {1048575, "1024.00 KB"}, {1048576, "1.00 MB"},
      {1073741824, "1.00 GB"}, {2147483647, "2.00 GB"},
      {-5, "-5.00 Bytes"},     {-2147483647 - 1, "-2147483648.00 Bytes"},
  };
  // Pins the locale for this test so that the decimal separator is a dot.
  ScopedLocale english("en_US.UTF-8");
  for (auto [count, text] : cases) EXPECT_EQ(FormatByteSize(count), text) << count;
}

TEST(TextTests, ByteSizesUseTheLocalesDecimalSeparator) {
  // The German locale uses a comma as the decimal separator, and the other parts of the text stay
  // the same.
  ScopedLocale german("de_DE.UTF-8");
  EXPECT_EQ(FormatByteSize(1536), "1,50 KB");
  EXPECT_EQ(FormatByteSize(1048575), "1024,00 KB");
  EXPECT_EQ(FormatByteSize(0), "0,00 Bytes");
}

TEST(TextTests, RandomNumbersComeFromTheUnseededRunTimeSequence) {
  crt::srand(1);  // the state of a process that never seeded
  // Seeded with 1, the draws are 41, 18467, 6334 and 26500. RandomBelow(n) is draw % n, and
  // RandomInRange(lo, n) is lo + draw % n, so its second argument is a count rather than an upper
  // bound.
  EXPECT_EQ(RandomBelow(100), 41);
  EXPECT_EQ(RandomInRange(10, 1000), 10 + 18467 % 1000);
  EXPECT_EQ(RandomBelow(7), 6334 % 7);
  EXPECT_EQ(RandomInRange(-5, 3), -5 + 26500 % 3);
  // A count of 1 always gives 0 or lo, and RandomInRange(-10, 5) stays within -10 to -6.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_EQ(RandomInRange(42, 1), 42);
    const int r = RandomInRange(-10, 5);
    EXPECT_GE(r, -10);
    EXPECT_LE(r, -6);
  }
}

// A count of 0 or less throws EArgumentOutOfRangeException before the modulo is reached.
TEST(TextTests, AnEmptyRandomRangeIsRefusedInsteadOfDividingByZero) {
  EXPECT_THROW(RandomBelow(0), EArgumentOutOfRangeException);
  EXPECT_THROW(RandomBelow(-3), EArgumentOutOfRangeException);
  EXPECT_THROW(RandomInRange(5, 0), EArgumentOutOfRangeException);
}

TEST(TextTests, RegularExpressionsGoThroughTRegEx) {
  // The option set is passed through, so roIgnoreCase lets ^kel match. The dot matches the single
  // U+00F1 character, and a malformed pattern throws ERegularExpressionError.
  EXPECT_TRUE(MatchesRegEx("Kelvory 1.0", "^Kel.*\\d$", {}));
  EXPECT_FALSE(MatchesRegEx("Kelvory", "^kel", {}));
  EXPECT_TRUE(MatchesRegEx("Kelvory", "^kel", {roIgnoreCase}));
  EXPECT_TRUE(MatchesRegEx(UnicodeString(u"a\u00F1o"), "^a.o$", {}));
  EXPECT_THROW(MatchesRegEx("x", "(", {}), ERegularExpressionError);
}

}  // namespace
