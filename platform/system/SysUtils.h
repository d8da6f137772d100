#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "system/UnicodeString.h"

// One argument of Format: the value and what kind of value it is, so that a wrong argument raises
// EConvertError instead of reading garbage.
class TVarRec {
 public:
  enum class Kind { Integer, Unsigned, Float, String };

  TVarRec(int value) : kind_(Kind::Integer), int_(value) {}
  TVarRec(long value) : kind_(Kind::Integer), int_(value) {}
  TVarRec(long long value) : kind_(Kind::Integer), int_(value) {}
  TVarRec(unsigned value) : kind_(Kind::Unsigned), uint_(value) {}
  TVarRec(unsigned long value) : kind_(Kind::Unsigned), uint_(value) {}
  TVarRec(unsigned long long value) : kind_(Kind::Unsigned), uint_(value) {}
  TVarRec(double value) : kind_(Kind::Float), float_(value) {}
  TVarRec(const UnicodeString& value) : kind_(Kind::String), string_(value) {}
  TVarRec(const char* value) : kind_(Kind::String), string_(value) {}
  TVarRec(const WideChar* value) : kind_(Kind::String), string_(value) {}
  TVarRec(WideChar value) : kind_(Kind::String), string_(value) {}

  Kind kind() const { return kind_; }
  int64_t AsInteger() const { return int_; }
  uint64_t AsUnsigned() const { return uint_; }
  double AsFloat() const { return float_; }
  const UnicodeString& AsString() const { return string_; }

 private:
  Kind kind_;
  int64_t int_ = 0;
  uint64_t uint_ = 0;
  double float_ = 0;
  UnicodeString string_;
};

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };

// A set of TReplaceFlag: TReplaceFlags() << rfReplaceAll << rfIgnoreCase.
class TReplaceFlags {
 public:
  TReplaceFlags() = default;
  TReplaceFlags& operator<<(TReplaceFlag flag) {
    bits_ |= 1u << flag;
    return *this;
  }
  TReplaceFlags& operator>>(TReplaceFlag flag) {
    bits_ &= ~(1u << flag);
    return *this;
  }
  bool Contains(TReplaceFlag flag) const { return (bits_ & (1u << flag)) != 0; }

 private:
  unsigned bits_ = 0;
};

// The user's locale as an ICU id ("de_DE"), from LC_ALL, then category (e.g. "LC_NUMERIC"), then LANG;
// "C", "POSIX" or nothing set mean en_US. Read anew on every call.
std::string UserLocaleId(const char* category);

UnicodeString IntToStr(int value);
UnicodeString IntToStr(int64_t value);
// Decimal, or hexadecimal after "$" or "0x"; EConvertError when text is not a 32-bit integer.
int StrToInt(const UnicodeString& text);
int StrToIntDef(const UnicodeString& text, int defaultValue);
int64_t StrToInt64(const UnicodeString& text);

// General format with 15 significant digits and the locale's decimal separator: 0.5 gives "0.5",
// 1E15 gives "1E15".
UnicodeString FloatToStr(double value);
// Pattern of "0" (a digit), "#" (a digit or nothing), "." (the locale's decimal separator) and "," (group
// by thousands); text in quotes and other characters are copied; ";" separates the patterns for
// positive, negative and zero values. Halves round away from zero.
UnicodeString FormatFloat(const UnicodeString& pattern, double value);
// Directives %[index:][-][width][.precision]type with type d, i, u, x, e, f, g, n, s, and %%. Floats use
// the locale's separators. A directive that does not fit its argument raises EConvertError.
UnicodeString Format(const UnicodeString& format, std::initializer_list<TVarRec> args);

// "True" / "False" with useBoolStrs, otherwise "-1" / "0".
UnicodeString BoolToStr(bool value, bool useBoolStrs = false);

UnicodeString StringReplace(const UnicodeString& text, const UnicodeString& oldPattern,
                            const UnicodeString& newPattern, TReplaceFlags flags);

// ASCII letters only.
UnicodeString UpperCase(const UnicodeString& text);
UnicodeString LowerCase(const UnicodeString& text);
// Equal without regard to the case of ASCII letters, as names of identifiers are compared.
bool SameText(const UnicodeString& a, const UnicodeString& b);
// Every letter, by the user's locale; the length does not change.
UnicodeString AnsiUpperCase(const UnicodeString& text);
UnicodeString AnsiLowerCase(const UnicodeString& text);

// Remove characters up to and including the space (control characters).
UnicodeString Trim(const UnicodeString& text);
UnicodeString TrimLeft(const UnicodeString& text);
UnicodeString TrimRight(const UnicodeString& text);

// 1-based position of sub in text, 0 when absent.
int Pos(const UnicodeString& sub, const UnicodeString& text);
// 1-based position of the last character of text that is one of delimiters, 0 when none.
int LastDelimiter(const UnicodeString& delimiters, const UnicodeString& text);
UnicodeString StringOfChar(WideChar ch, int count);

// The text of a Windows error as FormatMessageW gives it, without the closing line break ("The system
// cannot find the file specified."); "System Error.  Code: N." for a value without a text.
UnicodeString SysErrorMessage(uint32_t errorCode);
