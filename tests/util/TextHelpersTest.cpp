/*
 * Tests the UnicodeString editing helpers in TextHelpers using tables of inputs and expected
 * results. Status-returning routines are driven through CallOut, which presets the out text to
 * kUntouched. ExpectOutcome then requires either result 0 with the expected text, or result -1
 * with the out text unchanged. Positions count from 1: from the left for the At forms and from the
 * right for the FromRight forms. Value-returning forms are compared directly, and the random-case
 * test reseeds crt's generator so that its draws are predictable.
 */
#include "util/TextHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "crt/crt.h"

namespace {

// Sentinel preset into every out text, so a refused call can be shown not to have written to it.
const UnicodeString kUntouched = "(untouched)";

// One call of a status routine: its result and its out text, which starts as kUntouched.
struct Outcome {
  int result;
  UnicodeString out;
};

// Runs a routine that fills an out text, with that text starting at kUntouched. Returns both the
// int result and the text the routine left.
template <typename Call>
Outcome CallOut(Call call) {
  UnicodeString out = kUntouched;
  const int result = call(out);
  return {result, out};
}

// A positional case: the routine's three number-or-piece arguments and the expected out text, or
// nullptr for -1 (out left as it was).
struct PositionCase {
  const char* text;
  int a;
  const char* piece;
  const char* expected;
};

// nullptr means the call must be refused: result -1 and out still kUntouched. Otherwise the result
// must be 0 and the out text exactly the expected one.
void ExpectOutcome(const Outcome& got, const char* expected) {
  if (expected == nullptr) {
    EXPECT_EQ(got.result, -1);
    EXPECT_EQ(got.out, kUntouched) << "a refused call must leave the out text alone";
  } else {
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.out, expected);
  }
}

// InsertTextAt puts the piece before the 1-based position, so 1 prepends and length+1 (7 for
// abcdef) appends. For InsertTextFromRight, position p leaves p-1 characters to the right of the
// piece, so 3 gives abcdXYef. Both refuse position 0, positions past length+1, an empty text and
// an empty piece.
TEST(TextHelpers, InsertAtLeftAndRightPositions) {
  const PositionCase left[] = {
      {"abcdef", 3, "XY", "abXYcdef"}, {"abcdef", 7, "XY", "abcdefXY"}, {"abcdef", 1, "XY", "XYabcdef"},
      {"abcdef", 8, "XY", nullptr},    {"abcdef", 0, "XY", nullptr},    {"", 1, "XY", nullptr},
      {"abcdef", 2, "", nullptr},
  };
  for (const PositionCase& c : left) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.a) + " with " + c.piece);
    ExpectOutcome(CallOut([&](UnicodeString& out) { return InsertTextAt(c.text, c.a, c.piece, out); }),
                  c.expected);
  }
  const PositionCase right[] = {
      {"abcdef", 1, "XY", "abcdefXY"}, {"abcdef", 3, "XY", "abcdXYef"}, {"abcdef", 7, "XY", "XYabcdef"},
      {"abcdef", 8, "XY", nullptr},    {"abcdef", 0, "XY", nullptr},    {"", 1, "XY", nullptr},
      {"abcdef", 1, "", nullptr},
  };
  for (const PositionCase& c : right) {
    SCOPED_TRACE(std::string(c.text) + " from right " + std::to_string(c.a) + " with " + c.piece);
    ExpectOutcome(CallOut([&](UnicodeString& out) { return InsertTextFromRight(c.text, c.a, c.piece, out); }),
                  c.expected);
  }
}

// OverwriteTextAt writes over characters from the 1-based position and may run past the end, so 6
// on abcdef gives abcdeXY and 8 is refused. OverwriteTextFromRight puts the piece's last character
// at the position counted from the right and cuts whatever would fall before the first character,
// so the length never changes. For example, WXYZ at 5 puts Z over b and Y over a, drops W and X,
// and gives YZcdef.
TEST(TextHelpers, OverwriteAtLeftGrowsAndFromRightKeepsTheLength) {
  const PositionCase left[] = {
      {"abcdef", 1, "XY", "XYcdef"},  {"abcdef", 2, "XY", "aXYdef"},   {"abcdef", 5, "XY", "abcdXY"},
      {"abcdef", 6, "XY", "abcdeXY"}, {"abcdef", 7, "XY", "abcdefXY"}, {"abcdef", 8, "XY", nullptr},
      {"abc", 1, "WXYZ", "WXYZ"},     {"abcdef", 0, "XY", nullptr},    {"", 1, "XY", nullptr},
      {"abcdef", 1, "", nullptr},
  };
  for (const PositionCase& c : left) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.a) + " with " + c.piece);
    ExpectOutcome(CallOut([&](UnicodeString& out) { return OverwriteTextAt(c.text, c.a, c.piece, out); }),
                  c.expected);
  }
  const PositionCase right[] = {
      {"abcdef", 1, "XY", "abcdXY"},   {"abcdef", 2, "XY", "abcXYf"},   {"abcdef", 6, "XY", "Ybcdef"},
      {"abcdef", 5, "WXYZ", "YZcdef"}, {"abcdef", 3, "WXYZ", "WXYZef"}, {"abcdef", 7, "XY", nullptr},
      {"abcdef", 0, "XY", nullptr},    {"", 1, "XY", nullptr},          {"abcdef", 1, "", nullptr},
  };
  for (const PositionCase& c : right) {
    SCOPED_TRACE(std::string(c.text) + " from right " + std::to_string(c.a) + " with " + c.piece);
    ExpectOutcome(
        CallOut([&](UnicodeString& out) { return OverwriteTextFromRight(c.text, c.a, c.piece, out); }),
        c.expected);
  }
}

// DeleteTextAt removes count characters from the 1-based position and cuts count down at the end,
// so 2 and INT_MAX leave a without overflowing. DeleteTextFromRight removes characters going
// leftward from the position counted from the right. For example, 2 and 9 start at e and remove e
// through a, leaving f. Both refuse a call that would remove every character (1 and 6), position
// 0, a position past the length and a count of 0.
TEST(TextHelpers, DeleteStopsAtTheEndAndNeverEmptiesTheText) {
  struct Case {
    int a, count;
    const char* expected;
  };
  const Case left[] = {
      {2, 3, "aef"},   {5, 9, "abcd"},  {2, 9, "a"},     {1, 6, nullptr}, {1, 5, "f"},
      {6, 1, "abcde"}, {7, 1, nullptr}, {0, 1, nullptr}, {2, 0, nullptr}, {2, INT_MAX, "a"},
  };
  for (const Case& c : left) {
    SCOPED_TRACE("at " + std::to_string(c.a) + ", count " + std::to_string(c.count));
    ExpectOutcome(CallOut([&](UnicodeString& out) { return DeleteTextAt("abcdef", c.a, c.count, out); }),
                  c.expected);
  }
  const Case right[] = {
      {1, 2, "abcd"},  {2, 9, "f"},     {1, 5, "a"},     {1, 6, nullptr},   {6, 1, "bcdef"},
      {7, 1, nullptr}, {0, 1, nullptr}, {1, 0, nullptr}, {2, INT_MAX, "f"},
  };
  for (const Case& c : right) {
    SCOPED_TRACE("from right " + std::to_string(c.a) + ", count " + std::to_string(c.count));
    ExpectOutcome(
        CallOut([&](UnicodeString& out) { return DeleteTextFromRight("abcdef", c.a, c.count, out); }),
        c.expected);
  }
  // An empty text is refused by both delete forms.
  ExpectOutcome(CallOut([](UnicodeString& out) { return DeleteTextAt("", 1, 1, out); }), nullptr);
  ExpectOutcome(CallOut([](UnicodeString& out) { return DeleteTextFromRight("", 1, 1, out); }), nullptr);
}

// MoveTextAt cuts count characters at from, then inserts them before the 1-based position to in
// the remaining text. For example, 2, 2, 4 takes bc, leaves adef and puts bc before f, giving
// adebcf. Unlike delete, the count is not cut down, so a piece running past the end (5, 3) is
// refused. So is a to beyond the remaining length + 1.
TEST(TextHelpers, MoveKeepsTheLength) {
  struct Case {
    int from, count, to;
    const char* expected;
  };
  const Case left[] = {
      {2, 2, 4, "adebcf"},      {4, 2, 2, "adebcf"}, {2, 2, 5, "adefbc"}, {1, 3, 4, "defabc"},
      {5, 3, 1, nullptr},       {1, 2, 6, nullptr},  {3, 2, 3, "abcdef"}, {1, 6, 1, "abcdef"},
      {0, 1, 1, nullptr},       {1, 0, 1, nullptr},  {1, 1, 0, nullptr},  {2, INT_MAX, 1, nullptr},
      {1, 1, INT_MAX, nullptr},
  };
  for (const Case& c : left) {
    SCOPED_TRACE("from " + std::to_string(c.from) + ", count " + std::to_string(c.count) + ", to " +
                 std::to_string(c.to));
    ExpectOutcome(
        CallOut([&](UnicodeString& out) { return MoveTextAt("abcdef", c.from, c.count, c.to, out); }),
        c.expected);
  }
  // MoveTextFromRight counts both positions from the right. The from position names the piece's
  // rightmost character and the piece extends leftward; to follows the InsertTextFromRight rule on
  // the remaining text. For example, 3, 2, 1 takes cd, leaves abef and appends cd, giving abefcd.
  // A from of 6 with count 2 would run past the first character and is refused.
  const Case right[] = {
      {1, 2, 3, "abefcd"}, {3, 2, 1, "abefcd"}, {1, 2, 5, "efabcd"}, {6, 1, 1, "bcdefa"},
      {1, 2, 6, nullptr},  {6, 2, 1, nullptr},  {7, 1, 1, nullptr},  {1, 1, 7, nullptr},
      {0, 1, 1, nullptr},  {1, 0, 1, nullptr},  {1, 1, 0, nullptr},
  };
  for (const Case& c : right) {
    SCOPED_TRACE("a " + std::to_string(c.from) + ", count " + std::to_string(c.count) + ", b " +
                 std::to_string(c.to));
    ExpectOutcome(
        CallOut([&](UnicodeString& out) { return MoveTextFromRight("abcdef", c.from, c.count, c.to, out); }),
        c.expected);
  }
  ExpectOutcome(CallOut([](UnicodeString& out) { return MoveTextAt("", 1, 1, 1, out); }), nullptr);
  ExpectOutcome(CallOut([](UnicodeString& out) { return MoveTextFromRight("", 1, 1, 1, out); }), nullptr);
}

// The status forms refuse an empty text or an empty part. The value forms PrependedText and
// AppendedText just join, so empty parts pass through.
TEST(TextHelpers, JoiningRefusesEmptyPartsOnlyInTheStatusForms) {
  ExpectOutcome(CallOut([](UnicodeString& out) { return PrependText("text", "pre", out); }), "pretext");
  ExpectOutcome(CallOut([](UnicodeString& out) { return AppendText("text", "post", out); }), "textpost");
  ExpectOutcome(CallOut([](UnicodeString& out) { return PrependText("", "pre", out); }), nullptr);
  ExpectOutcome(CallOut([](UnicodeString& out) { return PrependText("text", "", out); }), nullptr);
  ExpectOutcome(CallOut([](UnicodeString& out) { return AppendText("", "post", out); }), nullptr);
  ExpectOutcome(CallOut([](UnicodeString& out) { return AppendText("text", "", out); }), nullptr);

  EXPECT_EQ(PrependedText("text", "pre"), "pretext");
  EXPECT_EQ(AppendedText("text", "post"), "textpost");
  EXPECT_EQ(PrependedText("", "pre"), "pre");
  EXPECT_EQ(AppendedText("text", ""), "text");
  EXPECT_EQ(AppendedText("", ""), "");
}

// Every run of spaces becomes one space, and the out text is written even when nothing changed.
// The result is 0 only when at least one run was collapsed, and -1 otherwise. Tabs are left as
// they are.
TEST(TextHelpers, CollapseDoubleSpacesWritesTheOutTextInEveryCase) {
  const struct {
    const char* text;
    int result;
    const char* out;
  } cases[] = {
      {"one     two", 0, "one two"},
      {"a  b   c", 0, "a b c"},
      {"  lead", 0, " lead"},
      {"a b c", -1, "a b c"},
      {"", -1, ""},
      {"tab\t\tstays", -1, "tab\t\tstays"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    const Outcome got = CallOut([&](UnicodeString& out) { return CollapseDoubleSpaces(c.text, out); });
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.out, c.out);
  }
}

// Flag 1 removes every occurrence instead of only the first, flag 2 ignores case, and 3 does both.
// A pattern that is not found, an empty text or an empty pattern is refused.
TEST(TextHelpers, RemoveTextFirstOrEveryOccurrenceWithOrWithoutCase) {
  const struct {
    const char* text;
    const char* pattern;
    int flags;
    const char* expected;
  } cases[] = {
      {"abcabc", "bc", 0, "aabc"},  {"abcabc", "bc", 1, "aa"},   {"aBCabc", "bc", 2, "aabc"},
      {"aBCaBc", "bc", 3, "aa"},    {"aBCabc", "BC", 0, "aabc"}, {"abcabc", "BC", 0, nullptr},
      {"abcabc", "BC", 1, nullptr}, {"", "bc", 0, nullptr},      {"abc", "", 0, nullptr},
      {"abc", "", 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " without " + c.pattern + ", flags " + std::to_string(c.flags));
    ExpectOutcome(CallOut([&](UnicodeString& out) { return RemoveText(c.text, c.pattern, c.flags, out); }),
                  c.expected);
  }
}

// InsertSpaceBefore and InsertSeparatorBefore with a space must agree on every row, and
// CountMissingSeparatorsBefore must equal the number of separators inserted. A comma at the very
// start gets no separator, so ,a is refused, and a comma already preceded by a space is left
// alone.
TEST(TextHelpers, SeparatorBeforeCharacter) {
  const struct {
    const char* text;
    const char* expected;
    int count;
  } cases[] = {
      {"a,b, c,,d", "a ,b , c , ,d", 4},
      {",a", nullptr, 0},
      {"x ,,", nullptr, 0},
      {"x,,", "x , ,", 2},
      {"", nullptr, 0},
      {"abc", nullptr, 0},
      {"a ,b", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    ExpectOutcome(CallOut([&](UnicodeString& out) { return InsertSpaceBefore(c.text, u',', out); }),
                  c.expected);
    ExpectOutcome(CallOut([&](UnicodeString& out) { return InsertSeparatorBefore(c.text, u' ', u',', out); }),
                  c.expected);
    EXPECT_EQ(CountMissingSeparatorsBefore(c.text, u' ', u','), c.count);
  }
  // A character equal to the separator is taken for the separator.
  ExpectOutcome(CallOut([](UnicodeString& out) { return InsertSeparatorBefore("a-b", u'-', u'-', out); }),
                nullptr);
  // Any separator character works, not only the space.
  ExpectOutcome(CallOut([](UnicodeString& out) { return InsertSeparatorBefore("a;b", u'_', u';', out); }),
                "a_;b");
}

// A separator goes after each comma not already followed by one, except a comma that ends the
// text. So a,b, c,,d, gains three separators and keeps its final comma bare.
TEST(TextHelpers, SeparatorAfterCharacter) {
  const struct {
    const char* text;
    const char* expected;
    int count;
  } cases[] = {
      {"a,b, c,,d,", "a, b, c, , d,", 3},
      {"a,,b", "a, , b", 2},
      {"a, b", nullptr, 0},
      {"a,", nullptr, 0},
      {"", nullptr, 0},
      {",a", ", a", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    ExpectOutcome(CallOut([&](UnicodeString& out) { return InsertSpaceAfter(c.text, u',', out); }),
                  c.expected);
    ExpectOutcome(CallOut([&](UnicodeString& out) { return InsertSeparatorAfter(c.text, u' ', u',', out); }),
                  c.expected);
    EXPECT_EQ(CountMissingSeparatorsAfter(c.text, u' ', u','), c.count);
  }
  ExpectOutcome(CallOut([](UnicodeString& out) { return InsertSeparatorAfter("a;b", u'_', u';', out); }),
                "a;_b");
}

// Both trims drop every character below U+0021 from one end only, controls and spaces alike. They
// return 0 even when the input or the result is empty.
TEST(TextHelpers, TrimRemovesControlCharactersAndSpacesOnOneSide) {
  const UnicodeString text = UnicodeString(u"\t\r\n \x01x y\x1F \x7F", 11);
  UnicodeString out;
  EXPECT_EQ(TrimTextLeft(text, out), 0);
  EXPECT_EQ(out, UnicodeString(u"x y\x1F \x7F"));
  EXPECT_EQ(TrimTextRight("  x y \t\x1F", out), 0);
  EXPECT_EQ(out, "  x y");
  EXPECT_EQ(TrimTextRight(text, out), 0);
  EXPECT_EQ(out, text) << "U+007F is not below U+0021";
  EXPECT_EQ(TrimTextLeft(" \t ", out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(TrimTextRight("", out), 0);
  EXPECT_EQ(out, "");
}

// Text longer than width is cut to its first width characters. Shorter text gets one copy of fill
// in front per missing character, so abc to 5 with xy needs two copies and gives xyxyabc, of
// length 7. A width of 0 or less gives an empty result, and an empty fill leaves the text
// unchanged.
TEST(TextHelpers, PadLeftCutsOrFills) {
  const struct {
    const char* text;
    int width;
    const char* fill;
    const char* expected;
  } cases[] = {
      {"abc", 6, "*", "***abc"}, {"abcdef", 3, "*", "abc"}, {"abc", 5, "xy", "xyxyabc"},
      {"abc", 0, "*", ""},       {"abc", -2, "*", ""},      {"abc", 3, "*", "abc"},
      {"", 2, "0", "00"},        {"abc", 5, "", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " to " + std::to_string(c.width) + " with " + c.fill);
    EXPECT_EQ(PadLeft(c.text, c.width, c.fill), c.expected);
  }
}

// Only a to z and A to Z change. SentenceCase upper-cases the first character only if it is such a
// letter and lower-cases every other letter, so leading spaces or a non-ASCII first character
// leave no capital. TitleCase upper-cases a letter that follows any character other than an ASCII
// letter, digits, apostrophes and non-ASCII characters included (2Nd, Don'T), and lower-cases the
// rest. SwapCase flips each ASCII letter.
TEST(TextHelpers, CaseChangesTouchAsciiLettersOnly) {
  const struct {
    const char* text;
    const char* sentence;
    const char* title;
    const char* swapped;
  } cases[] = {
      {"hELLO wORLD. sECOND", "Hello world. second", "Hello World. Second", "Hello World. Second"},
      {"  hELLO", "  hello", "  Hello", "  Hello"},
      {"hello wORLD-foo 2nd don't x_y", "Hello world-foo 2nd don't x_y", "Hello World-Foo 2Nd Don'T X_Y",
       "HELLO World-FOO 2ND DON'T X_Y"},
      {"\xC3\x89LAN", "\xC3\x89lan", "\xC3\x89Lan", "\xC3\x89lan"},
      {"3d", "3d", "3D", "3D"},
      {"Hello World 123", "Hello world 123", "Hello World 123", "hELLO wORLD 123"},
      {"\xC3\xA9t\xC3\xA9 \xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9 \xC3\x89t\xC3\x89",
       "\xC3\xA9T\xC3\xA9 \xC3\x89T\xC3\x89", "\xC3\xA9T\xC3\xA9 \xC3\x89t\xC3\x89"},
      {"tab\tnew\nline", "Tab\tnew\nline", "Tab\tNew\nLine", "TAB\tNEW\nLINE"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    EXPECT_EQ(SentenceCase(c.text), c.sentence);
    EXPECT_EQ(TitleCase(c.text), c.title);
    EXPECT_EQ(SwapCase(c.text), c.swapped);
  }
}

// Builds the expected result by replaying the generator. After srand(7) the first five draws are
// stored, and each ASCII letter in turn uses the next draw: lower case for an odd draw, upper case
// for an even one. Other characters, the non-ASCII one included, take no draw.
TEST(TextHelpers, RandomCaseDrawsOneValuePerLetterFromTheRunTimeGenerator) {
  const UnicodeString text =
      "ab1 c-D\xC3\xA9"
      "e";
  crt::srand(7);
  std::vector<int> draws;
  for (int i = 0; i < 5; ++i) draws.push_back(crt::rand());
  UnicodeString expected;
  int next = 0;
  for (WideChar c : text.View()) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter) {
      expected += c;
      continue;
    }
    // For an ASCII letter, OR-ing in 0x20 gives the lower-case form, and subtracting 0x20 from
    // that gives the upper case.
    const WideChar lower = c | 0x20;
    expected += draws[static_cast<size_t>(next++)] % 2 != 0 ? lower : static_cast<WideChar>(lower - 0x20);
  }
  // The text holds five ASCII letters, so exactly five draws are used.
  ASSERT_EQ(next, 5);
  crt::srand(7);
  EXPECT_EQ(RandomCase(text), expected);
  // The draw after RandomCase must equal the sixth value of the seed-7 sequence, which shows
  // RandomCase took exactly five draws.
  const int after = crt::rand();
  crt::srand(7);
  for (int i = 0; i < 5; ++i) crt::rand();
  EXPECT_EQ(after, crt::rand()) << "exactly one draw per letter";
  // The generator's first values after seeding with 1 are 41, 18467, 6334 and 26500.
  crt::srand(1);
  EXPECT_EQ(RandomCase("abCd"), "abCD");
  // Reseeding with 1 leaves the generator in the state of a process that never seeded, for the
  // tests that follow.
  crt::srand(1);
}

// The status routines here and the case changers stop their result at the first NUL, so a text
// holding a zero character is cut there. For example, inserting XY at 6 on ab\0cd yields ab\0cdXY,
// which reads back as ab. Overwriting the NUL itself, as at position 3, keeps the whole text.
// Moving cd to the front pushes the NUL behind it, giving cdab.
TEST(TextHelpers, NulEndsTheResultOfTheBufferBuiltRoutines) {
  const UnicodeString text(u"ab\0cd", 5);
  UnicodeString out;
  ASSERT_EQ(InsertTextAt(text, 6, "XY", out), 0);
  EXPECT_EQ(out, "ab");
  ASSERT_EQ(InsertTextAt(text, 1, "XY", out), 0);
  EXPECT_EQ(out, "XYab");
  ASSERT_EQ(OverwriteTextAt(text, 4, "XY", out), 0);
  EXPECT_EQ(out, "ab");
  ASSERT_EQ(OverwriteTextAt(text, 3, "X", out), 0);
  EXPECT_EQ(out, "abXcd") << "the NUL itself overwritten";
  ASSERT_EQ(DeleteTextAt(text, 5, 1, out), 0);
  EXPECT_EQ(out, "ab");
  ASSERT_EQ(MoveTextAt(text, 4, 2, 1, out), 0);
  EXPECT_EQ(out, "cdab");
  ASSERT_EQ(AppendText(text, "XY", out), 0);
  EXPECT_EQ(out, "ab");
  ASSERT_EQ(PrependText(text, "XY", out), 0);
  EXPECT_EQ(out, "XYab");
  // The space goes before the first comma, and everything from the NUL on is lost.
  ASSERT_EQ(InsertSpaceBefore(UnicodeString(u"a,\0b,c", 6), u',', out), 0);
  EXPECT_EQ(out, "a ,");
  EXPECT_EQ(SwapCase(text), "AB");
  EXPECT_EQ(TitleCase(text), "Ab");
  EXPECT_EQ(SentenceCase(text), "Ab");
  EXPECT_EQ(AppendedText(text, "XY"), UnicodeString(u"ab\0cdXY", 7))
      << "the value forms keep every character";
}

}  // namespace
