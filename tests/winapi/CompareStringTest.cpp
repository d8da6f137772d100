/*
 * Checks CompareStringW and AnsiCompareStr against the collation of the locale the environment
 * selects. Each test starts with LC_ALL, LC_COLLATE and LANG unset, sets only the ones it needs,
 * and gets the earlier values back at teardown. The cases pin down the ordering rules and the
 * precedence among the variables. They also cover the fallback for locale values no collator can
 * be made from, and which arguments fail with 0 or raise NotBuiltError.
 */
#include "winapi/CompareString.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/ScopedEnv.h"
#include "system/Exception.h"
#include "system/StrCompare.h"
#include "winapi/WinError.h"

namespace {

// Clears the locale variables for one test and puts them back afterwards.
class Collation : public ::testing::Test {
 protected:
  // Passes explicit lengths, so the texts need no terminating NUL.
  static int Compare(std::u16string_view a, std::u16string_view b) {
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size()));
  }

 private:
  // A null value unsets each variable for the test's lifetime.
  ScopedEnv all_{"LC_ALL", nullptr}, collate_{"LC_COLLATE", nullptr}, lang_{"LANG", nullptr};
};

TEST_F(Collation, LettersThenAccentsThenCaseWithLowerCaseFirst) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int result;
  };
  // Letters decide first (a before B), then accents (e before é, yet é before F), then case, with
  // lower case first (a before A). Precomposed é equals e followed by a combining acute. item10
  // sorts before item9 because digits compare one at a time.
  const std::vector<Case> cases = {
      {u"a", u"B", CSTR_LESS_THAN},
      {u"B", u"a", CSTR_GREATER_THAN},
      {u"a", u"A", CSTR_LESS_THAN},
      {u"A", u"b", CSTR_LESS_THAN},
      {u"abc", u"ABC", CSTR_LESS_THAN},
      {u"abc", u"abc", CSTR_EQUAL},
      {u"\u00e9", u"e\u0301", CSTR_EQUAL},
      {u"e", u"\u00e9", CSTR_LESS_THAN},
      {u"\u00e9", u"F", CSTR_LESS_THAN},
      {u"", u"a", CSTR_LESS_THAN},
      {u"", u"", CSTR_EQUAL},
      {u"//allusers", u"//ALLUSERS", CSTR_LESS_THAN},
      {u"//allusers", u"allusers", CSTR_LESS_THAN},
      {u"item10", u"item9", CSTR_LESS_THAN},
  };
  for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    setenv("LANG", locale, 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + ": " + UnicodeString(c.a).ToUtf8() + " vs " +
                   UnicodeString(c.b).ToUtf8());
      EXPECT_EQ(Compare(c.a, c.b), c.result);
      // The same pairs with -1, reading each text up to its NUL, must give the same answer.
      EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, c.a, -1, c.b, -1), c.result);
    }
  }
}

TEST_F(Collation, TheCollatorFollowsTheLocaleVariables) {
  // Swedish sorts ä after z; German sorts it with a.
  setenv("LANG", "de_DE.UTF-8", 1);
  // LC_ALL overrides LC_COLLATE, which overrides LANG. Names without an encoding, or with a
  // modifier, still select their collator.
  EXPECT_EQ(Compare(u"\u00e4", u"z"), CSTR_LESS_THAN);
  setenv("LANG", "sv_SE.UTF-8", 1);
  EXPECT_EQ(Compare(u"\u00e4", u"z"), CSTR_GREATER_THAN);
  setenv("LC_COLLATE", "de_DE", 1);
  EXPECT_EQ(Compare(u"\u00e4", u"z"), CSTR_LESS_THAN);
  setenv("LC_ALL", "sv_SE@euro", 1);
  EXPECT_EQ(Compare(u"\u00e4", u"z"), CSTR_GREATER_THAN);
  unsetenv("LC_ALL");
  EXPECT_EQ(Compare(u"\u00e4", u"z"), CSTR_LESS_THAN);
  unsetenv("LC_COLLATE");
  unsetenv("LANG");
  setenv("LANG", "C", 1);
  // Under C, ä still sorts before z, so texts are not compared by code unit.
  EXPECT_EQ(Compare(u"\u00e4", u"z"), CSTR_LESS_THAN);
}

// A locale variable may name anything, a folder among them; the program's arguments must still be told
// apart, as the root locale tells them.
TEST_F(Collation, ALocaleNoCollatorCanBeMadeForComparesAsTheRootLocale) {
  const struct {
    const char* variable;
    const char* value;
  } cases[] = {
      {"LANG", "/tmp"},
      {"LANG", "../../../../home/ana/x"},
      {"LC_COLLATE", "de_DE/../../x"},
      {"LC_ALL", "/usr/share/locale"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    // Each value is set only for this case and restored at its end.
    const ScopedEnv variable(c.variable, c.value);
    EXPECT_EQ(Compare(u"//allusers", u"//allusers"), CSTR_EQUAL);
    EXPECT_EQ(Compare(u"//allusers", u"//ALLUSERS"), CSTR_LESS_THAN);
    // The longer text, equal except for a trailing space, sorts after the shorter one.
    EXPECT_EQ(Compare(u"//allusers", u"//allusers "), CSTR_LESS_THAN);
    // ä sorts before z, unlike Swedish, as under the root locale.
    EXPECT_EQ(Compare(u"\u00e4", u"z"), CSTR_LESS_THAN);
  }
}

TEST_F(Collation, LengthsBoundTheTexts) {
  // Only the first three units are read, so the differing fourth one is ignored.
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abcX", 3, u"abcY", 3), CSTR_EQUAL);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"ab", 2, u"abc", -1), CSTR_LESS_THAN);
}

TEST_F(Collation, BadArgumentsAnswerZeroAndUnbuiltModesRaise) {
  // A null text or a length below -1 fails with 0, which is none of the CSTR results.
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"a", -1), 0);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"a", -2, u"a", -1), 0);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"abc", -1, u"ABC", -1), CSTR_EQUAL);
  // Other flags, and a locale id other than LOCALE_USER_DEFAULT, raise rather than being ignored.
  EXPECT_THROW(CompareStringW(LOCALE_USER_DEFAULT, 0x10, u"a", -1, u"a", -1), NotBuiltError);
  EXPECT_THROW(CompareStringW(0x0409, 0, u"a", -1, u"a", -1), NotBuiltError);
}

TEST_F(Collation, AnsiCompareStrOrdersEmptyTextsFirst) {
  setenv("LANG", "en_US.UTF-8", 1);
  const UnicodeString text("same");
  const UnicodeString copy = text;
  struct Case {
    UnicodeString a;
    UnicodeString b;
    int sign;
  };
  const std::vector<Case> cases = {
      {text, copy, 0},    {"", "", 0},        {"", "a", -1},
      {"a", "", 1},       {"", "\u0301", -1}, {"a", "B", -1},
      {"abc", "ABC", -1}, {"ABC", "abc", 1},  {"\u00e9", "e\u0301", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.ToUtf8() + " vs " + c.b.ToUtf8());
    const int result = AnsiCompareStr(c.a, c.b);
    // Only the sign is compared, since any negative or positive value is a valid answer. An empty
    // text comes before even a lone combining mark.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
}

}  // namespace
