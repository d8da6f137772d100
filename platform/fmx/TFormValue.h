#pragma once

#include <cstdint>
#include <vector>

#include "system/UnicodeString.h"

// One property value as a form file holds it: a number, a text, an identifier (an enumeration value,
// True, False, a method name), a set [a, b] or a list of texts ('a' 'b').
struct TFormValue {
  enum class TKind { Integer, Float, String, Ident, Set, List };

  TKind Kind = TKind::Integer;
  int64_t Int = 0;
  double Float = 0;
  UnicodeString Text;
  std::vector<UnicodeString> Items;

  static TFormValue Integer(int64_t v);
  static TFormValue Number(double v);
  static TFormValue String(const UnicodeString& v);
  static TFormValue Ident(const UnicodeString& v);
  static TFormValue Boolean(bool v);
  static TFormValue SetOf(std::vector<UnicodeString> items);
  static TFormValue ListOf(std::vector<UnicodeString> items);

  // The value as a number (an integer or a float).
  double AsNumber() const;
  friend bool operator==(const TFormValue& a, const TFormValue& b);
};
