/*
 * Tests TRegEx, which the bad-pattern test names as backed by PCRE. It covers how each option
 * changes matching, the include and exclude operators of TRegExOptions, the round trip of Escape,
 * the message and offset raised for a bad pattern, and the refusal of malformed UTF-16 input. Each
 * match case runs through both the static IsMatch and a constructed instance, so the two paths
 * must give the same answers.
 */
#include "system/TRegEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/Exception.h"

namespace {

TEST(TRegEx, OptionsChangeHowPatternsMatch) {
  struct Case {
    const char* input;
    const char* pattern;
    TRegExOptions options;
    bool match;
  };
  // Each row gives input, pattern, options and the expected result. With no options, ^ and $
  // anchor only at the ends of the whole subject and . does not cross a newline. x* matches the
  // empty subject unless roNotEmpty forbids an empty match.
  const std::vector<Case> cases = {
      {"Hello", "hello", {}, false},
      {"Hello", "hello", {roIgnoreCase}, true},
      {"\xc3\x84"
       "BC",
       "\xc3\xa4"
       "bc",
       {roIgnoreCase},
       true},
      {"abc", "b", {}, true},
      {"abc", "^b", {}, false},
      {"a\nb", "^b$", {}, false},
      {"a\nb", "^b$", {roMultiLine}, true},
      {"a\nb", "a.b", {}, false},
      {"a\nb", "a.b", {roSingleLine}, true},
      {"ab", "a b # comment", {roIgnorePatternSpace}, true},
      {"ab", "a b", {}, false},
      {"", "x*", {}, true},
      {"", "x*", {roNotEmpty}, false},
      {"x\xf0\x9f\x98\x80y", "^x.y$", {}, true},
      {"Setup.EXE", "^.*\\.exe$", {roIgnoreCase, roCompiled}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " ~ " + c.pattern);
    EXPECT_EQ(TRegEx::IsMatch(c.input, c.pattern, c.options), c.match);
    EXPECT_EQ(TRegEx(c.pattern, c.options).IsMatch(c.input), c.match);
  }
}

// The option set follows set rules: << adds, >> removes, and equality ignores the order of the
// listed members.
TEST(TRegEx, OptionSetsIncludeAndExclude) {
  TRegExOptions options;
  EXPECT_FALSE(options.Contains(roIgnoreCase));
  options << roIgnoreCase << roMultiLine;
  EXPECT_TRUE(options.Contains(roIgnoreCase));
  EXPECT_EQ(options, TRegExOptions({roMultiLine, roIgnoreCase}));
  options >> roMultiLine;
  EXPECT_EQ(options, TRegExOptions{roIgnoreCase});
  EXPECT_NE(options, TRegExOptions{});
}

TEST(TRegEx, EscapedTextMatchesOnlyItself) {
  const std::vector<UnicodeString> texts = {
      "a.b*c",
      "C:\\Program Files (x86)\\",
      "[x]{1,2}^$|?+",
      "# - spaced\tand\r\nlines\f\v",
      UnicodeString(u"nul\0inside", 10),
      "\xf0\x9f\x98\x80 caf\xc3\xa9",
      "\\E\\Q",
  };
  for (const UnicodeString& text : texts) {
    SCOPED_TRACE(text.ToUtf8());
    // The embedded NUL row matters because a raw NUL in a pattern is a compile error, as the
    // bad-pattern test shows. Escape must therefore rewrite it, and must also quote whitespace and
    // # so the pattern still matches under roIgnorePatternSpace.
    const UnicodeString pattern = "^" + TRegEx::Escape(text) + "$";
    EXPECT_TRUE(TRegEx::IsMatch(text, pattern));
    EXPECT_TRUE(TRegEx::IsMatch(text, pattern, {roIgnorePatternSpace}));
    EXPECT_FALSE(TRegEx::IsMatch(text + "x", pattern));
    // SubString is 1-based, so this keeps all but the last character and puts # in its place. The
    // anchored pattern must reject the result.
    EXPECT_FALSE(TRegEx::IsMatch(text.SubString(1, text.Length() - 1) + "#", pattern));
  }
  EXPECT_EQ(TRegEx::Escape("a.b"), UnicodeString("a\\.b"));
  EXPECT_EQ(TRegEx::Escape("plain"), UnicodeString("plain"));
}

TEST(TRegEx, ABadPatternReportsPcresMessageAndOffset) {
  struct Case {
    UnicodeString pattern;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"(abc", "Error in regular expression at offset 4: missing )"},
      {"a{2,1}", "Error in regular expression at offset 5: numbers out of order in {} quantifier"},
      {"[z-a]", "Error in regular expression at offset 3: range out of order in character class"},
      {UnicodeString(u"a\0b", 3), "Error in regular expression at offset 1: NUL character in pattern"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      TRegEx regex(c.pattern);
      // This is reached only if the constructor accepted the pattern, because compile errors must
      // surface at construction.
      ADD_FAILURE() << "no exception";
    } catch (const ERegularExpressionError& e) {
      // The offset counts from the start of the pattern. For "(abc" it is 4, the end of the
      // pattern, where the closing ) was expected.
      EXPECT_EQ(e.Message, UnicodeString(c.message));
    }
  }
}

TEST(TRegEx, InvalidUtf16InputRaises) {
  // 0xD800 is a high surrogate with no low surrogate after it. The subject cannot be converted, so
  // IsMatch must throw instead of matching 'a'.
  const WideChar lone[] = {u'a', static_cast<WideChar>(0xD800), u'b'};
  EXPECT_THROW(TRegEx::IsMatch(UnicodeString(lone, 3), "a"), ERegularExpressionError);
}

}  // namespace
