#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "winapi/StringApi.h"

// One UTF-16 code unit: the platform's wide character.
using WideChar = char16_t;

// The run-time library's string: a UTF-16 value type. Copies share one buffer and a writer unshares it
// first, so passing by value is cheap. Positions are 1-based and lengths count code units, as the
// program's text routines expect.
class UnicodeString {
 public:
  UnicodeString() = default;
  UnicodeString(const WideChar* text);
  UnicodeString(const WideChar* text, int length);
  UnicodeString(std::u16string_view text);
  UnicodeString(std::u16string&& text);
  UnicodeString(const std::u16string& text) : UnicodeString(std::u16string_view(text)) {}
  // Narrow literals and std::string are UTF-8; invalid sequences become U+FFFD.
  UnicodeString(const char* utf8);
  UnicodeString(const std::string& utf8);
  explicit UnicodeString(WideChar ch);
  UnicodeString(WideChar ch, int count);

  static UnicodeString FromUtf8(std::string_view utf8);
  std::string ToUtf8() const;

  int Length() const { return rep_ ? static_cast<int>(rep_->size()) : 0; }
  bool IsEmpty() const { return Length() == 0; }
  // Always NUL-terminated, also when empty.
  const WideChar* c_str() const { return rep_ ? rep_->c_str() : u""; }
  const WideChar* data() const { return c_str(); }
  std::u16string_view View() const { return rep_ ? std::u16string_view(*rep_) : std::u16string_view(); }
  std::u16string ToU16() const { return std::u16string(View()); }
  // Lets a text go straight to the Windows API stand-in's functions, which take std::u16string_view.
  operator std::u16string_view() const { return View(); }

  // 1-based, as the platform's strings; out-of-range reads throw ERangeError.
  WideChar operator[](int index) const;
  WideChar& operator[](int index);

  // Count code units from 1-based index; clipped to the text; a start below 1 counts from 1.
  UnicodeString SubString(int index, int count) const;
  // 1-based position of the first occurrence; 0 when absent or when sub is empty.
  int Pos(const UnicodeString& sub) const;
  UnicodeString& Insert(const UnicodeString& text, int index);
  UnicodeString& Delete(int index, int count);
  UnicodeString& SetLength(int length);

  // Case conversion of the whole text (full Unicode mapping, root locale).
  UnicodeString UpperCase() const;
  UnicodeString LowerCase() const;
  UnicodeString Trim() const;
  UnicodeString TrimLeft() const;
  UnicodeString TrimRight() const;

  UnicodeString& operator+=(const UnicodeString& other);
  UnicodeString& operator+=(WideChar ch);

  friend UnicodeString operator+(const UnicodeString& a, const UnicodeString& b);
  friend UnicodeString operator+(const UnicodeString& a, const char* b) { return a + UnicodeString(b); }
  friend UnicodeString operator+(const char* a, const UnicodeString& b) { return UnicodeString(a) + b; }
  friend UnicodeString operator+(const UnicodeString& a, const WideChar* b) { return a + UnicodeString(b); }
  friend UnicodeString operator+(const WideChar* a, const UnicodeString& b) { return UnicodeString(a) + b; }
  friend UnicodeString operator+(const UnicodeString& a, WideChar ch);
  friend UnicodeString operator+(WideChar ch, const UnicodeString& b);

  // Ordinal (code unit) comparison; linguistic comparison is CompareStr.
  friend bool operator==(const UnicodeString& a, const UnicodeString& b) { return a.View() == b.View(); }
  friend bool operator==(const UnicodeString& a, const char* b) { return a == UnicodeString(b); }
  friend bool operator==(const UnicodeString& a, const WideChar* b) {
    return a.View() == std::u16string_view(b);
  }
  friend std::strong_ordering operator<=>(const UnicodeString& a, const UnicodeString& b) {
    return a.View() <=> b.View();
  }

 private:
  std::u16string& Mutable();
  std::shared_ptr<std::u16string> rep_;
};

// Lets GoogleTest and logs print the text as UTF-8.
std::ostream& operator<<(std::ostream& os, const UnicodeString& s);

template <>
struct std::hash<UnicodeString> {
  size_t operator()(const UnicodeString& s) const noexcept {
    return std::hash<std::u16string_view>()(s.View());
  }
};
