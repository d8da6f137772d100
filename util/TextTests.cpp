/*
 * Answers yes-or-no questions about a text by scanning its UTF-16 code units, most in one pass
 * with at most one flag of state, and turns small values into display text. Only StartsWithSpace
 * and EndsWithSpace consult the user's locale, through EqualsSpace. Every other space test
 * compares with U+0020 exactly. The two random routines share DrawModulo, which rejects an empty
 * range before rand's result is reduced with %.
 */
#include "util/TextTests.h"

#include "crt/crt.h"
#include "system/Exception.h"
#include "system/SysUtils.h"
#include "winapi/CompareString.h"

namespace {

constexpr WideChar kSpace = u' ';

bool IsUpper(WideChar c) {
  return c >= u'A' && c <= u'Z';
}
bool IsLower(WideChar c) {
  return c >= u'a' && c <= u'z';
}

// The locale's collation decides the match, so a character the user's locale sorts as equal to a
// space passes here even though HasDoubleSpace and the neighbour walks would not count it.
bool EqualsSpace(WideChar c) {
  const WideChar space = kSpace;
  return CompareStringW(LOCALE_USER_DEFAULT, 0, &c, 1, &space, 1) == CSTR_EQUAL;
}

// Checked before the %, where an n of 0 would divide by zero. For n = 6, a draw of 17 gives 5.
int DrawModulo(int n, const char* routine) {
  if (n < 1)
    throw EArgumentOutOfRangeException(UnicodeString(routine) + ": the range must hold at least one value");
  return crt::rand() % n;
}

}  // namespace

bool HasUpperCase(UnicodeString text) {
  for (WideChar c : text.View()) {
    if (IsUpper(c)) return true;
  }
  return false;
}

bool HasLowerCase(UnicodeString text) {
  for (WideChar c : text.View()) {
    if (IsLower(c)) return true;
  }
  return false;
}

bool IsSingleUpperCase(UnicodeString text) {
  return text.Length() == 1 && IsUpper(text[1]);
}

bool StartsWithSpace(UnicodeString text) {
  return !text.IsEmpty() && EqualsSpace(text[1]);
}

bool EndsWithSpace(UnicodeString text) {
  return !text.IsEmpty() && EqualsSpace(text[text.Length()]);
}

bool HasDoubleSpace(UnicodeString text) {
  return text.Pos("  ") > 0;
}

bool ContainsChar(UnicodeString text, WideChar ch) {
  return text.View().find(ch) != std::u16string_view::npos;
}

bool ContainsUnderscore(UnicodeString text) {
  return ContainsChar(text, u'_');
}

bool ContainsDot(UnicodeString text) {
  return ContainsChar(text, u'.');
}

// In the four neighbour walks a character is compared with ch before the space.
bool HasSpaceBeforeChar(UnicodeString text, WideChar ch) {
  // flag records whether the last character other than ch was a space, and a run of ch keeps it.
  // So in " aa" both a's count as preceded by a space. When ch is itself the space, no character
  // sets flag and the result is false.
  bool flag = false;
  for (WideChar c : text.View()) {
    if (c == ch) {
      if (flag) return true;
    } else {
      flag = c == kSpace;
    }
  }
  return false;
}

bool HasSpaceAfterChar(UnicodeString text, WideChar ch) {
  bool flag = false;
  for (WideChar c : text.View()) {
    if (c == ch) {
      flag = true;
    } else if (c == kSpace) {
      if (flag) return true;
    } else {
      flag = false;
    }
  }
  return false;
}

// flag is cleared after each matched ch, so only the first ch of a run can rely on the space
// before it: " ab" gives false, while " aa" gives true.
bool HasCharWithoutSpaceBefore(UnicodeString text, WideChar ch) {
  bool flag = false;
  for (WideChar c : text.View()) {
    if (c == ch) {
      if (!flag) return true;
      flag = false;
    } else {
      flag = c == kSpace;
    }
  }
  return false;
}

// flag records whether the previous character was ch. A space clears it, so in "a  " the second
// space returns true, and a leading space always does.
bool HasSpaceWithoutCharBefore(UnicodeString text, WideChar ch) {
  bool flag = false;
  for (WideChar c : text.View()) {
    if (c == ch) {
      flag = true;
    } else if (c == kSpace) {
      if (!flag) return true;
      flag = false;
    } else {
      flag = false;
    }
  }
  return false;
}

bool IsEmptyText(UnicodeString text) {
  return text.IsEmpty();
}

bool AllCharsBelow256(UnicodeString text) {
  if (text.IsEmpty()) return false;
  for (WideChar c : text.View()) {
    if (c > 0xFF) return false;
  }
  return true;
}

// pending counts the continuation bytes the last lead byte still needs. For C3 A9, C3 sets 1 and
// A9 lies in 80-BF, bringing it to 0, so the result is true. Input that ends inside a sequence
// leaves pending above 0 and fails. A stray continuation byte or any byte from F8 up also fails.
bool IsValidUtf8(std::vector<uint8_t>::const_iterator first, std::vector<uint8_t>::const_iterator last) {
  int pending = 0;
  for (auto it = first; it != last; ++it) {
    const uint8_t b = *it;
    if (pending > 0) {
      if (b < 0x80 || b > 0xBF) return false;
      --pending;
    } else if (b <= 0x7F) {
      continue;
    } else if (b >= 0xC0 && b <= 0xDF) {
      pending = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending = 2;
    } else if (b >= 0xF0 && b <= 0xF7) {
      pending = 3;
    } else {
      return false;
    }
  }
  return pending == 0;
}

UnicodeString BoolToYesNo(bool value) {
  return value ? "Yes" : "No";
}

// Each division by 1024 moves one unit up, stopping at TB. 1536 gives 1.50 KB. Counts below 1024,
// negative ones included, stay in Bytes with two decimals.
UnicodeString FormatByteSize(int count) {
  static const char* const kUnits[] = {"Bytes", "KB", "MB", "GB", "TB"};
  double x = count;
  int unit = 0;
  if (count >= 1024) {
    x *= 1.0 / 1024;
    unit = 1;
    while (x >= 1024 && unit < 4) {
      x *= 1.0 / 1024;
      ++unit;
    }
  }
  return Format("%.2f %s", {x, kUnits[unit]});
}

UnicodeString ByteToBinary(char byte) {
  unsigned value = static_cast<unsigned char>(byte);
  UnicodeString text;
  // Builds the digits from the low bit up, then pads to eight. A zero byte produces no digits and
  // comes out as all zeros. Byte 5 gives 101, then 00000101.
  while (value > 0) {
    text = UnicodeString((value % 2) != 0 ? u'1' : u'0') + text;
    value /= 2;
  }
  while (text.Length() < 8) text = UnicodeString(u'0') + text;
  return text;
}

UnicodeString FormatDottedId(UnicodeString text) {
  return text.SubString(1, 2) + "." + text.SubString(3, 3) + "." + text.SubString(6, 3) + "-" +
         text.SubString(10, 2);
}

UnicodeString MakeText(int length) {
  if (length <= 0) return UnicodeString();
  return UnicodeString(u'\0', length);
}

bool MatchesRegEx(UnicodeString input, UnicodeString pattern, TRegExOptions options) {
  return TRegEx::IsMatch(input, pattern, options);
}

int RandomInRange(int low, int count) {
  const int drawn = DrawModulo(count, "RandomInRange");
  return static_cast<int>(static_cast<int64_t>(low) + drawn);
}

int RandomBelow(int n) {
  return DrawModulo(n, "RandomBelow");
}

int MinInt(int a, int b) {
  return a < b ? a : b;
}

int PlaceholderZero() {
  return 0;
}

int PlaceholderTextAction(UnicodeString) {
  return 0;
}
