#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "system/UnicodeString.h"

// How a failing comparison shows our text types. Every test program includes this header first
// (kv_add_gtest), so that no test file can forget it.

// In double quotes with escapes, as GoogleTest shows a std::string.
inline void PrintTo(const UnicodeString& text, std::ostream* os) {
  *os << ::testing::PrintToString(text.ToUtf8());
}

// GoogleTest shows a C string as an address unless it is compared with a standard string, since it
// cannot know that the pointer is a text. Compared with a UnicodeString it is one, so a table row's
// `const char*` expectation is shown as its text.
namespace testing::internal {

template <typename Char>
struct CStringAgainstUnicodeString {
  static std::string Format(Char* value) { return ::testing::PrintToString(value); }
};

template <>
class FormatForComparison<char*, UnicodeString> : public CStringAgainstUnicodeString<char> {};
template <>
class FormatForComparison<const char*, UnicodeString> : public CStringAgainstUnicodeString<const char> {};
template <>
class FormatForComparison<char16_t*, UnicodeString> : public CStringAgainstUnicodeString<char16_t> {};
template <>
class FormatForComparison<const char16_t*, UnicodeString>
    : public CStringAgainstUnicodeString<const char16_t> {};

}  // namespace testing::internal
