/*
 * Checks UnicodeString as UTF-16 text: conversion to and from UTF-8 with U+FFFD for bad input,
 * copy-on-write sharing, and concatenation with literals and characters. It also checks one-based
 * positions with clipping, and that an empty string still has a terminated buffer.
 */
#include <gtest/gtest.h>

#include "system/Exception.h"
#include "system/UnicodeString.h"

TEST(UnicodeString, RoundTripsUtf8IncludingSupplementaryCharacters) {
  const std::string text = "Kelvory ñ € 😀";
  const UnicodeString s(text);
  EXPECT_EQ(s.ToUtf8(), text);
  EXPECT_EQ(s.Length(), 14);  // the emoji is two code units
}

TEST(UnicodeString, InvalidUtf8BecomesReplacementCharacters) {
  const UnicodeString s(
      std::string("a\xff"
                  "b\xc3"));
  // The stray 0xFF and the trailing incomplete 0xC3 each become one U+FFFD.
  EXPECT_EQ(s.View(), u"a\uFFFDb\uFFFD");
}

TEST(UnicodeString, CopiesShareUntilWritten) {
  UnicodeString a("abc");
  UnicodeString b = a;
  // Equal c_str pointers show the copy shares the buffer; writing through b[1] must detach b first
  // so a is unchanged. Indexing is one-based, so b[1] is the first character.
  EXPECT_EQ(a.c_str(), b.c_str());
  b[1] = u'x';
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, "xbc");
}

TEST(UnicodeString, ConcatenatesWithLiteralsAndCharacters) {
  const UnicodeString s = "Saving file:" + UnicodeString(u"C:\\a") + u'\\' + "b.exe";
  EXPECT_EQ(s, "Saving file:C:\\a\\b.exe");
  EXPECT_EQ(u'[' + UnicodeString("x"), "[x");
}

TEST(UnicodeString, PositionsAreOneBased) {
  const UnicodeString s("Hello world");
  struct Case {
    int index, count;
    const char* expected;
  } cases[] = {{1, 5, "Hello"}, {7, 100, "world"}, {0, 3, "He"}, {12, 1, ""}, {3, 0, ""}, {-5, 7, "H"}};
  for (const auto& c : cases)
    EXPECT_EQ(s.SubString(c.index, c.count), c.expected) << c.index << "," << c.count;
  EXPECT_EQ(s.Pos("world"), 7);
  EXPECT_EQ(s.Pos("xyz"), 0);
  // An empty search string yields 0, the same as no match.
  EXPECT_EQ(s.Pos(""), 0);
  EXPECT_EQ(s[1], u'H');
  EXPECT_THROW(s[0], ERangeError);
  EXPECT_THROW(s[12], ERangeError);
}

TEST(UnicodeString, InsertAndDeleteClipToTheText) {
  UnicodeString s("acd");
  s.Insert("b", 2);
  EXPECT_EQ(s, "abcd");
  // A position past the end appends.
  s.Insert("!", 99);
  EXPECT_EQ(s, "abcd!");
  s.Delete(2, 2);
  EXPECT_EQ(s, "ad!");
  s.Delete(3, 50);
  EXPECT_EQ(s, "ad");
  // Position 0 lies before the first character, so this Delete changes nothing.
  s.Delete(0, 1);
  EXPECT_EQ(s, "ad");
}

TEST(UnicodeString, EmptyStringIsTerminated) {
  const UnicodeString s;
  ASSERT_NE(s.c_str(), nullptr);
  EXPECT_EQ(s.c_str()[0], u'\0');
  EXPECT_TRUE(s.IsEmpty());
}
