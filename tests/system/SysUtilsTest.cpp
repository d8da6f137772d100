/*
 * Tests the SysUtils conversions: locale id lookup from the environment, FloatToStr, FormatFloat
 * patterns, Format directives and their errors, integer parsing, BoolToStr, StringReplace flags,
 * case mapping, and the trimming and search helpers. Number formatting runs under both en_US and
 * de_DE through ScopedLocale, so each case checks the decimal separator and the group separator of
 * both locales.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/ScopedEnv.h"
#include "support/ScopedLocale.h"
#include "system/Exception.h"
#include "system/SysUtils.h"

namespace {

// Holds one value with its expected text under each of the two locales.
struct LocaleCase {
  double value;
  const char* enUS;
  const char* deDE;
};

}  // namespace

TEST(SysUtils, UserLocaleIdReadsLcAllThenCategoryThenLang) {
  // The lookup order is LC_ALL, then the named category, then LANG. An empty value counts as
  // unset: the row with empty LC_ALL and LC_NUMERIC falls through to LANG. The codeset and any @
  // modifier are cut off, and C, POSIX or no setting at all give en_US.
  struct Case {
    const char* all;
    const char* numeric;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de_DE"}, {"fr_FR.UTF-8", "de_DE", "en_GB", "fr_FR"},
      {nullptr, "de_AT.UTF-8", "en_GB", "de_AT"}, {nullptr, nullptr, "C", "en_US"},
      {nullptr, nullptr, "POSIX", "en_US"},       {nullptr, nullptr, nullptr, "en_US"},
      {"", "", "sr_RS@latin", "sr_RS"},
  };
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.all), numeric("LC_NUMERIC", c.numeric), lang("LANG", c.lang);
    EXPECT_EQ(UserLocaleId("LC_NUMERIC"), c.expected) << (c.lang ? c.lang : "(unset)");
  }
}

TEST(SysUtils, FloatToStrUsesFifteenDigitsAndTheLocaleSeparator) {
  // Fifteen significant digits hide binary error, so 0.1 + 0.2 prints 0.3. Exponent form starts at
  // 1e15 and below 1e-4, written with E, no plus sign and no padding. Infinity and NaN print INF
  // and NAN in both locales.
  const LocaleCase cases[] = {
      {0, "0", "0"},
      {1.5, "1.5", "1,5"},
      {-2.25, "-2.25", "-2,25"},
      {0.1 + 0.2, "0.3", "0,3"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1e15, "1E15", "1E15"},
      {1.5e20, "1.5E20", "1,5E20"},
      {0.0001, "0.0001", "0,0001"},
      {0.00001, "1E-5", "1E-5"},
      {-1.25e-7, "-1.25E-7", "-1,25E-7"},
      {1234567.891, "1234567.891", "1234567,891"},
      {std::numeric_limits<double>::infinity(), "INF", "INF"},
      {std::nan(""), "NAN", "NAN"},
  };
  for (const LocaleCase& c : cases) {
    {
      ScopedLocale locale("en_US.UTF-8");
      EXPECT_EQ(FloatToStr(c.value), c.enUS);
    }
    {
      ScopedLocale locale("de_DE.UTF-8");
      EXPECT_EQ(FloatToStr(c.value), c.deDE);
    }
  }
}

TEST(SysUtils, FormatFloatPlaceholdersGroupingAndRounding) {
  // Halves round away from zero on the decimal value: the exactly representable 0.125 becomes 0.13
  // and 2.5 becomes 3. 999.995 carries into a new group, giving 1,000.00, and a negative value
  // that rounds to zero loses its minus sign. A leading # drops the zero before the point. Quoted
  // text is copied as is, and sections split by ; give the positive, negative and zero forms, the
  // negative section supplying its own sign.
  struct Case {
    const char* pattern;
    double value;
    const char* enUS;
    const char* deDE;
  } cases[] = {
      {"##,##0.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
      {"##,##0.00", 0, "0.00", "0,00"},
      {"##,##0.00", 35.3, "35.30", "35,30"},
      {"##,##0.00", -1234.5, "-1,234.50", "-1.234,50"},
      {"##,##0.00", 999.995, "1,000.00", "1.000,00"},
      {"0.00", 0.125, "0.13", "0,13"},  // exact binary half: away from zero
      {"0.00", -0.125, "-0.13", "-0,13"},
      {"0", 2.5, "3", "3"},
      {"0", -2.5, "-3", "-3"},
      {"0", 0.4, "0", "0"},
      {"0.00", -0.001, "0.00", "0,00"},  // no minus on a value that rounds to zero
      {"#.##", 0.5, ".5", ",5"},
      {"0.##", 1.5, "1.5", "1,5"},
      {"0.##", 2, "2", "2"},
      {"000", 7, "007", "007"},
      {"#,##0", 1234567, "1,234,567", "1.234.567"},
      {"0.0 'KB'", 1.25, "1.3 KB", "1,3 KB"},
      {"0;(0)", -5, "(5)", "(5)"},
      {"0.0;-0.0;'zero'", 0, "zero", "zero"},
  };
  for (const Case& c : cases) {
    {
      ScopedLocale locale("en_US.UTF-8");
      EXPECT_EQ(FormatFloat(c.pattern, c.value), c.enUS) << c.pattern << " " << c.value;
    }
    {
      ScopedLocale locale("de_DE.UTF-8");
      EXPECT_EQ(FormatFloat(c.pattern, c.value), c.deDE) << c.pattern << " " << c.value;
    }
  }
}

TEST(SysUtils, FormatDirectives) {
  ScopedLocale locale("en_US.UTF-8");
  // %u of -1 reads the value as unsigned 32-bit, giving 4294967295, and %x is uppercase. A
  // precision on %d pads with zeros after the sign. %n groups thousands with two decimals, and %e
  // gives 15 significant digits with a signed three-digit exponent. %1:s picks an argument by
  // index, and * takes the width from the next argument.
  struct Case {
    UnicodeString result;
    const char* expected;
  } cases[] = {
      {Format("%d", {42}), "42"},
      {Format("%i|%d", {-7, 2147483647}), "-7|2147483647"},
      {Format("%d", {int64_t(-9223372036854775807LL - 1)}), "-9223372036854775808"},
      {Format("[%5d]", {42}), "[   42]"},
      {Format("[%-5d]", {42}), "[42   ]"},
      {Format("%.3d", {7}), "007"},
      {Format("%.3d", {-7}), "-007"},
      {Format("%u", {-1}), "4294967295"},
      {Format("%x", {255}), "FF"},
      {Format("%.4x", {26}), "001A"},
      {Format("%s and %s", {"one", UnicodeString(u"zwei")}), "one and zwei"},
      {Format("%.3s", {"abcdef"}), "abc"},
      {Format("[%6s]", {"ab"}), "[    ab]"},
      {Format("%.2f %s", {1.5, "KB"}), "1.50 KB"},
      {Format("%f", {2.0}), "2.00"},
      {Format("%.0f", {2.5}), "3"},
      {Format("%.2f", {1023.0}), "1023.00"},
      {Format("%n", {1234567.891}), "1,234,567.89"},
      {Format("%g", {0.5}), "0.5"},
      {Format("%e", {1234.5}), "1.23450000000000E+003"},
      {Format("%1:s %0:s", {"world", "hello"}), "hello world"},
      {Format("%*d", {4, 9}), "   9"},
      {Format("100%%", {}), "100%"},
      {Format("no directives", {}), "no directives"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(SysUtils, FormatFloatsFollowTheLocale) {
  ScopedLocale locale("de_DE.UTF-8");
  // The same directives under de_DE use a comma for the decimal and a period for groups, so Format
  // follows the locale as FormatFloat does.
  EXPECT_EQ(Format("%.2f %s", {1.5, "KB"}), "1,50 KB");
  EXPECT_EQ(Format("%n", {1234567.891}), "1.234.567,89");
  EXPECT_EQ(Format("%g", {0.25}), "0,25");
}

TEST(SysUtils, FormatRejectsMismatchedOrMissingArguments) {
  // Each case has a type mismatch, a missing argument, an unknown directive or a lone %. Each must
  // raise EConvertError with 'invalid or incompatible' in its message.
  struct Case {
    const char* format;
    std::initializer_list<TVarRec> args;
  } cases[] = {
      {"%d", {"text"}}, {"%s", {5}}, {"%f", {5}}, {"%d", {1.5}}, {"%d %d", {1}}, {"%z", {1}}, {"%", {1}},
  };
  for (const Case& c : cases) {
    try {
      Format(c.format, c.args);
      ADD_FAILURE() << c.format << " was accepted";
    } catch (const EConvertError& e) {
      EXPECT_NE(e.Message.Pos("invalid or incompatible"), 0) << e.Message;
    }
  }
}

TEST(SysUtils, IntegerTextConversions) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToStr(int64_t(9223372036854775807LL)), "9223372036854775807");

  // A sign, leading spaces and $ or 0x hex are accepted. Trailing spaces, a decimal point, a bare
  // sign and a bare $ are refused. Hex is read as 32 bits, so $FFFFFFFF is -1, while decimal
  // 2147483648 is out of range and refused.
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},
      {"-42", true, -42},
      {"+7", true, 7},
      {"  12", true, 12},
      {"$FF", true, 255},
      {"0x10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"", false, 0},
      {"12 ", false, 0},
      {"1.5", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {"$", false, 0},
  };
  for (const Case& c : cases) {
    // StrToIntDef returns the default -99 in exactly the cases where StrToInt throws.
    EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << c.text;
    if (c.ok) {
      EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    } else {
      try {
        StrToInt(c.text);
        ADD_FAILURE() << c.text << " was accepted";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'" + UnicodeString(c.text) + "' is not a valid integer value");
      }
    }
  }
  // StrToInt64 accepts the full 64-bit range, and one past INT64_MAX throws.
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(SysUtils, BoolToStr) {
  EXPECT_EQ(BoolToStr(true, true), "True");
  EXPECT_EQ(BoolToStr(false, true), "False");
  // Without the second argument, BoolToStr gives the numeric forms -1 and 0.
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false), "0");
}

TEST(SysUtils, StringReplaceFlags) {
  // Without rfReplaceAll only the first match changes. Matches do not overlap, and the search
  // resumes after each replaced span, so a replacement containing the pattern, as in %PATH%x, is
  // not searched again. An empty old pattern leaves the text unchanged.
  struct Case {
    const char* text;
    const char* oldPattern;
    const char* newPattern;
    TReplaceFlags flags;
    const char* expected;
  } cases[] = {
      {"a-b-c", "-", "+", TReplaceFlags(), "a+b-c"},
      {"a-b-c", "-", "+", TReplaceFlags() << rfReplaceAll, "a+b+c"},
      {"Hello hello HELLO", "hello", "bye", TReplaceFlags(), "Hello bye HELLO"},
      {"Hello hello HELLO", "hello", "bye", TReplaceFlags() << rfIgnoreCase, "bye hello HELLO"},
      {"Hello hello HELLO", "hello", "bye", TReplaceFlags() << rfReplaceAll << rfIgnoreCase, "bye bye bye"},
      {"Ärger ärger", "ärger", "x", TReplaceFlags() << rfReplaceAll << rfIgnoreCase, "x x"},
      {"aaa", "aa", "b", TReplaceFlags() << rfReplaceAll, "ba"},  // matches do not overlap
      {"abc", "", "x", TReplaceFlags() << rfReplaceAll, "abc"},
      {"abc", "b", "", TReplaceFlags() << rfReplaceAll, "ac"},
      {"%PATH%;%PATH%", "%PATH%", "%PATH%x", TReplaceFlags() << rfReplaceAll, "%PATH%x;%PATH%x"},
      {"", "a", "b", TReplaceFlags() << rfReplaceAll, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringReplace(c.text, c.oldPattern, c.newPattern, c.flags), c.expected) << c.text;
  }
  TReplaceFlags flags = TReplaceFlags() << rfReplaceAll << rfIgnoreCase;
  // >> removes one flag and keeps the others.
  flags >> rfIgnoreCase;
  EXPECT_TRUE(flags.Contains(rfReplaceAll));
  EXPECT_FALSE(flags.Contains(rfIgnoreCase));
}

TEST(SysUtils, PlainCaseAndSameTextAreAsciiOnlyAnsiCaseFollowsTheLocale) {
  ScopedLocale locale("en_US.UTF-8");
  EXPECT_EQ(UpperCase("abc é ß"), "ABC é ß");
  EXPECT_EQ(LowerCase("ABC É"), "abc É");
  EXPECT_EQ(AnsiUpperCase("abc é ß"), "ABC É ß");  // simple mapping: the length stays
  EXPECT_EQ(AnsiLowerCase("ABC É İ").Length(), UnicodeString("ABC É İ").Length());
  EXPECT_EQ(AnsiUpperCase("i"), "I");
  ScopedLocale turkish("tr_TR.UTF-8");
  EXPECT_EQ(AnsiUpperCase("i"), "İ");
  EXPECT_EQ(AnsiLowerCase("I"), "ı");
  // Names compare as identifiers do, whatever the locale.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {{"btnNext", "BTNNEXT", true},
               {"Form1", "form1", true},
               {"i", "I", true},
               {"", "", true},
               {"é", "É", false},
               {"btnNext", "btnNex", false},
               {"a_1", "A_2", false}};
  // SameText folds only ASCII, so é and É are different.
  for (const Case& c : cases) EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(SysUtils, SmallTextHelpers) {
  // Trim strips tabs and CR LF as well as spaces.
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  // Pos counts from 1 and returns 0 when there is no match.
  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(Pos("x", "hello"), 0);
  // LastDelimiter returns the 1-based index of the rightmost character found in the set: the
  // backslash before a.txt is at 17, and the colon in C:a.txt is at 2.
  EXPECT_EQ(LastDelimiter("\\:", "C:\\Program Files\\a.txt"), 17);
  EXPECT_EQ(LastDelimiter("\\:", "C:a.txt"), 2);
  EXPECT_EQ(LastDelimiter("/", "none"), 0);
  EXPECT_EQ(StringOfChar(u'-', 3), "---");
  EXPECT_EQ(StringOfChar(u'-', 0), "");
  // A zero or negative count yields an empty string.
  EXPECT_EQ(StringOfChar(u'-', -2), "");
}
