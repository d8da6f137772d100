/*
 * Tests the conversion of file masks into anchored regular expressions, and matching whole names
 * against masks with and without case. Other tests cover masks whose backtracking is costly, plain
 * regular-expression searches, and a byte search that ignores the case of ASCII letters.
 * WildcardMatch is checked only through its results, so the cases pin down how '*', '?', a final
 * ".*" and line breaks behave.
 */
#include "util/WildcardMatching.h"

#include <gtest/gtest.h>

#include <string>

#include "system/Exception.h"

namespace {

// The cases show the rules. Regex metacharacters are escaped. '*' becomes ".*". '?' becomes
// "[^.]", made optional at the start of the mask or before a '.'. A ".*" at the very end becomes
// an optional extension with no '.'. For example, "a?.?" becomes "^a[^.]?\\.[^.]$".
TEST(WildcardMatching, MasksBecomeAnchoredPatterns) {
  const struct {
    const char* mask;
    const char* pattern;
  } cases[] = {
      {"*.txt", "^.*\\.txt$"},
      {"*.*", "^.*(\\.[^.]*)?$"},
      {"name.*", "^name(\\.[^.]*)?$"},
      {"?.c", "^[^.]?\\.c$"},
      {"a?b", "^a[^.]b$"},
      {"??", "^[^.]?[^.]$"},
      {"a.b", "^a\\.b$"},
      {"", "^$"},
      {"?", "^[^.]?$"},
      {"a?", "^a[^.]$"},
      {"a?.?", "^a[^.]?\\.[^.]$"},
      {".*", "^(\\.[^.]*)?$"},
      {"a.*b", "^a\\..*b$"},
      {"a+b", "^a\\+b$"},
      {"[x]", "^\\[x\\]$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(WildcardToRegEx(c.mask), c.pattern);
  }
}

TEST(WildcardMatching, WholeNamesMatchTheirMasks) {
  const struct {
    const char* text;
    const char* mask;
    bool caseSensitive;
    bool matches;
  } cases[] = {
      {"readme", "*.*", true, true},
      {"readme.txt", "*.*", true, true},
      {"a.b.c", "*.*", true, true},
      {"", "*.*", true, true},
      {"name", "name.*", true, true},
      {"name.txt", "name.*", true, true},
      {"name.tar.gz", "name.*", true, false},
      {"name2.txt", "name.*", true, false},
      {"a.txt", "*.txt", true, true},
      {".txt", "*.txt", true, true},
      {"b.c.txt", "*.txt", true, true},
      {"a.txt.bak", "*.txt", true, false},
      {"A.TXT", "*.txt", true, false},
      {"A.TXT", "*.txt", false, true},
      {"a.c", "?.c", true, true},
      {".c", "?.c", true, true},
      {"ab.c", "?.c", true, false},
      {"x", "?x", true, true},
      {"ax", "?x", true, true},
      {"axb", "a?b", true, true},
      {"ab", "a?b", true, false},
      {"a.b", "a?b", true, false},
      {"a.b", "a.b", true, true},
      {"axb", "a.b", true, false},
      {"a+b", "a+b", true, true},
      {"aab", "a+b", true, false},
      {"[x]", "[x]", true, true},
      {"x", "[x]", true, false},
      {"", "", true, true},
      {"a", "", true, false},
      {"Name.TXT", "name.*", false, true},
      {"Name.TXT", "name.*", true, false},
      {"a(b)|c", "a(b)|c", true, true},
      {"b", "a(b)|c", true, false},
      {"\xF0\x9F\x98\x80.png", "*.png", true, true},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true, true},
      {"line\nbreak", "*", true, false},
      // A line break at the very end is part of the text, not of the end.
      {"a.txt\n", "*.txt", true, false},
      {"a.txt\n", "*.TXT", false, false},
      {"\n", "", true, false},
      {"name\n", "name.*", true, false},
      {"x\n", "?x", true, false},
      {"a.txt\n", "*.txt?", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " against " + c.mask + (c.caseSensitive ? "" : " ignoring case"));
    EXPECT_EQ(WildcardMatch(c.text, c.mask, c.caseSensitive), c.matches);
  }
}

// Each star multiplies the ways a backtracking engine tries: these masks make PCRE give up, and the
// answer must not depend on that.
TEST(WildcardMatching, MasksOfManyStarsStillGetAnAnswer) {
  // All 300 'a' bytes can be matched by any of the ten stars, which creates the blow-up; a '\n'
  // before the 'b' still defeats the match.
  const std::string as(300, 'a');
  const struct {
    std::string text;
    const char* mask;
    bool caseSensitive;
    bool matches;
  } cases[] = {
      {as, "*a*a*a*a*a*a*a*a*a*a*b", true, false},
      {as + "b", "*a*a*a*a*a*a*a*a*a*a*b", true, true},
      {as + "B", "*a*a*a*a*a*a*a*a*a*a*b", false, true},
      {as, "a********************************************************************c", true, false},
      {as + ".txt", "*a*a*a*a*a*a*a*a*a*a*.txt", true, true},
      {as + "\nb", "*a*a*a*a*a*a*a*a*a*a*b", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(WildcardMatch(UnicodeString(c.text), c.mask, c.caseSensitive), c.matches);
  }
}

TEST(WildcardMatching, IsRegExMatchForwardsToTheEngine) {
  const UnicodeString text = "Setup.EXE";
  const UnicodeString pattern = "\\.exe$";
  EXPECT_FALSE(IsRegExMatch(text, pattern, TRegExOptions()));
  EXPECT_TRUE(IsRegExMatch(text, pattern, TRegExOptions{roIgnoreCase}));
  // IsRegExMatch searches without anchoring, so a match anywhere in the text counts.
  EXPECT_TRUE(IsRegExMatch("in the middle", "the", TRegExOptions())) << "not anchored";
  // An invalid pattern raises ERegularExpressionError from the engine instead of returning false.
  EXPECT_THROW(IsRegExMatch(text, "(", TRegExOptions()), ERegularExpressionError);
}

TEST(WildcardMatching, FindCharNoCaseStopsAtEitherLetterCase) {
  const char data[] = "xyzAbca1a";
  const char a = 'a';
  const char upperA = 'A';
  const char one = '1';
  const char bang = '!';
  // FindCharNoCase returns a pointer to the first byte within the length that equals the key in
  // either case; 'a' and 'A' both stop at the 'A' at index 3.
  EXPECT_EQ(FindCharNoCase(data, &a, 9), data + 3);
  EXPECT_EQ(FindCharNoCase(data, &upperA, 9), data + 3);
  EXPECT_EQ(FindCharNoCase(data, &a, 3), nullptr) << "the length bounds the search";
  EXPECT_EQ(FindCharNoCase(data + 4, &a, 5), data + 6);
  EXPECT_EQ(FindCharNoCase(data, &one, 9), data + 7);
  EXPECT_EQ(FindCharNoCase(data, &bang, 9), nullptr);
  // A length of zero or below searches nothing and returns nullptr.
  EXPECT_EQ(FindCharNoCase(data, &a, 0), nullptr);
  EXPECT_EQ(FindCharNoCase(data, &a, -1), nullptr);

  // Only A-Z and a-z have a second form: '@' (0x40) and '`' (0x60) differ from 'A'/'a' by the case bit
  // alone, and so do the bytes 0xC9 and 0xE9 (the accented E in Latin-1).
  const char symbols[] = "`@a";
  const char at = '@';
  // The search for '@' passes over the '`' at index 0.
  EXPECT_EQ(FindCharNoCase(symbols, &at, 3), symbols + 1);
  const char latin[] = "\xC9\xE9";
  const char e9 = '\xE9';
  // 0xE9 is not taken to match 0xC9, so the search reaches index 1.
  EXPECT_EQ(FindCharNoCase(latin, &e9, 2), latin + 1);
}

}  // namespace
