/*
 * Edits UnicodeString text at 1-based positions, counted from the left or, in the FromRight forms,
 * from the right, and changes the case of ASCII letters. Most int-returning routines write out and
 * return 0, or return -1 leaving out as it was when an input is empty, a position is out of range
 * or nothing would change. Results are built in a std::u16string and turned back through
 * FromBuffer. The separator routines walk the text twice with the same walker, once to count the
 * characters needing a separator and once to build.
 */
#include "util/TextHelpers.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "crt/crt.h"
#include "system/SysUtils.h"

namespace {

using Chars = std::u16string;

constexpr WideChar kSpace = u' ';

// These routines build their result in a zero-filled buffer and read it back as a C string, so a
// U+0000 taken over from the input ends the result there.
UnicodeString FromBuffer(Chars buffer) {
  const size_t nul = buffer.find(u'\0');
  if (nul != Chars::npos) buffer.resize(nul);
  return UnicodeString(std::move(buffer));
}

// Arguments are compared in 64 bits so that a count near the int limit cannot wrap a sum.
using Wide = long long;

bool IsUpper(WideChar c) {
  return c >= u'A' && c <= u'Z';
}
bool IsLower(WideChar c) {
  return c >= u'a' && c <= u'z';
}
bool IsLetter(WideChar c) {
  return IsUpper(c) || IsLower(c);
}
bool IsWhiteSpace(WideChar c) {
  // Space plus the control characters tab through carriage return, codes 9 to 13.
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}
// The printable ASCII characters that are neither letters nor digits.
bool IsPunctuation(WideChar c) {
  return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') ||
         (c >= u'{' && c <= u'~');
}
// Only A-Z and a-z change; accented letters and everything else come back as they were.
WideChar ToUpper(WideChar c) {
  return IsLower(c) ? static_cast<WideChar>(c - u'a' + u'A') : c;
}
WideChar ToLower(WideChar c) {
  return IsUpper(c) ? static_cast<WideChar>(c - u'A' + u'a') : c;
}

// The text with the stretch [from, from + count) (0-based) taken out and put back at result index to.
Chars Moved(std::u16string_view text, size_t from, size_t count, size_t to) {
  // Example: "abcdef", from 1, count 2, to 3 leaves "adef" and puts "bc" at index 3, giving
  // "adebcf"; to must not pass the length of what remains.
  Chars rest(text.substr(0, from));
  rest += text.substr(from + count);
  Chars result(rest.substr(0, to));
  result += text.substr(from, count);
  result += rest.substr(to);
  return result;
}

// needs[i] tells whether a separator goes in front of character i.
template <typename Visit>
void WalkBefore(std::u16string_view text, WideChar separator, WideChar ch, Visit visit) {
  bool behindSeparator = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const WideChar x = text[i];
    // A ch needs a separator unless it is first or the last non-ch character was a separator: with
    // ' ', "a,,b" becomes "a , ,b" while "a ,b" stays. When separator equals ch the first branch
    // wins and nothing is ever needed.
    bool need = false;
    if (x == separator) {
      behindSeparator = true;
    } else if (x == ch) {
      need = !behindSeparator && i > 0;
    } else {
      behindSeparator = false;
    }
    visit(x, need);
  }
}

template <typename Visit>
void WalkAfter(std::u16string_view text, WideChar separator, WideChar ch, Visit visit) {
  // Flags the character after each ch unless it is the separator: "a,b" becomes "a, b", "a,,b"
  // becomes "a, , b", and a trailing ch adds nothing.
  bool afterCh = false;
  for (const WideChar x : text) {
    bool need = false;
    if (x == ch) {
      need = afterCh;
      afterCh = true;
    } else if (x == separator) {
      afterCh = false;
    } else {
      need = afterCh;
      afterCh = false;
    }
    visit(x, need);
  }
}

template <typename Walk>
int CountMissing(UnicodeString text, WideChar separator, WideChar ch, Walk walk) {
  int count = 0;
  walk(text.View(), separator, ch, [&](WideChar, bool need) { count += need ? 1 : 0; });
  return count;
}

template <typename Walk>
int InsertSeparators(UnicodeString text, WideChar separator, WideChar ch, UnicodeString& out, Walk walk) {
  if (text.IsEmpty()) return -1;
  const int count = CountMissing(text, separator, ch, walk);
  // No missing separator counts as no change; the buffer is reserved for exactly the old length
  // plus count.
  if (count == 0) return -1;
  Chars buffer;
  buffer.reserve(static_cast<size_t>(text.Length()) + static_cast<size_t>(count));
  walk(text.View(), separator, ch, [&](WideChar x, bool need) {
    if (need) buffer += separator;
    buffer += x;
  });
  out = FromBuffer(std::move(buffer));
  return 0;
}

template <typename Map>
UnicodeString MapChars(const UnicodeString& text, Map map) {
  Chars buffer(text.View());
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = map(i, buffer[i]);
  return FromBuffer(std::move(buffer));
}

}  // namespace

int InsertTextAt(UnicodeString text, int pos, UnicodeString piece, UnicodeString& out) {
  const int L = text.Length();
  // pos L+1 appends: "abc" at 4 with "X" gives "abcX", at 2 "aXbc".
  if (text.IsEmpty() || piece.IsEmpty() || pos < 1 || pos > L + 1) return -1;
  const std::u16string_view t = text.View();
  Chars buffer(t.substr(0, static_cast<size_t>(pos - 1)));
  buffer += piece.View();
  buffer += t.substr(static_cast<size_t>(pos - 1));
  out = FromBuffer(std::move(buffer));
  return 0;
}

int InsertTextFromRight(UnicodeString text, int n, UnicodeString piece, UnicodeString& out) {
  const int L = text.Length();
  if (text.IsEmpty() || piece.IsEmpty() || n < 1 || n > L + 1) return -1;
  // n counts from the right: for "abc", n 1 gives "abcX", n 2 "abXc", n 4 "Xabc".
  return InsertTextAt(text, L - n + 2, piece, out);
}

int OverwriteTextAt(UnicodeString text, int pos, UnicodeString piece, UnicodeString& out) {
  const int L = text.Length();
  const int P = piece.Length();
  if (text.IsEmpty() || piece.IsEmpty() || pos < 1 || pos > L + 1) return -1;
  Chars buffer(text.View());
  // The text grows when the piece runs past its end: "abc" at 3 with "XY" gives "abXY".
  buffer.resize(std::max<size_t>(buffer.size(), static_cast<size_t>(pos - 1 + P)));
  std::copy(piece.View().begin(), piece.View().end(), buffer.begin() + (pos - 1));
  out = FromBuffer(std::move(buffer));
  return 0;
}

int OverwriteTextFromRight(UnicodeString text, int n, UnicodeString piece, UnicodeString& out) {
  const int L = text.Length();
  const int P = piece.Length();
  if (text.IsEmpty() || piece.IsEmpty() || n < 1 || n > L) return -1;
  // The piece's last character lands on the n-th character from the right (E) and the piece
  // extends left, read 1-based as piece[i - B]; any part before the start is dropped. "abcdef", n
  // 2, "XY": E 5, B 3, "abcXYf"; "abc", n 3, "XYZ" gives "Zbc".
  const int E = L - n + 1;
  const int B = E - P;
  Chars buffer(text.View());
  for (int i = std::max(B, 0) + 1; i <= E; ++i) buffer[static_cast<size_t>(i - 1)] = piece[i - B];
  out = FromBuffer(std::move(buffer));
  return 0;
}

int DeleteTextAt(UnicodeString text, int pos, int count, UnicodeString& out) {
  const int L = text.Length();
  if (text.IsEmpty() || pos < 1 || pos > L || count < 1) return -1;
  // count is clipped at the end and deleting everything is refused: "abcdef" from 5, count 10
  // gives "abcd"; from 1, count 6 gives -1.
  const Wide last = std::min<Wide>(Wide{pos} + count - 1, L);
  if (pos == 1 && last == L) return -1;
  Chars buffer(text.View());
  buffer.erase(static_cast<size_t>(pos - 1), static_cast<size_t>(last - pos + 1));
  out = FromBuffer(std::move(buffer));
  return 0;
}

int DeleteTextFromRight(UnicodeString text, int n, int count, UnicodeString& out) {
  const int L = text.Length();
  if (text.IsEmpty() || n < 1 || n > L || count < 1) return -1;
  const Wide E = Wide{L} - n + 1;
  // Removes count characters ending n-th from the right, clipped at the start: "abcdef", n 2,
  // count 3 gives E 5, first 3 and "abf".
  const Wide first = std::max<Wide>(1, E - count + 1);
  if (first == 1 && E == L) return -1;
  Chars buffer(text.View());
  buffer.erase(static_cast<size_t>(first - 1), static_cast<size_t>(E - first + 1));
  out = FromBuffer(std::move(buffer));
  return 0;
}

int MoveTextAt(UnicodeString text, int from, int count, int to, UnicodeString& out) {
  const int L = text.Length();
  if (text.IsEmpty() || from < 1 || count < 1 || to < 1) return -1;
  // The block must fit both where it is and where it goes; to is its start in the result:
  // "abcdef", from 2, count 2, to 4 gives "adebcf".
  if (Wide{from} + count - 1 > L || Wide{to} + count - 1 > L) return -1;
  out = FromBuffer(Moved(text.View(), static_cast<size_t>(from - 1), static_cast<size_t>(count),
                         static_cast<size_t>(to - 1)));
  return 0;
}

int MoveTextFromRight(UnicodeString text, int a, int count, int b, UnicodeString& out) {
  const int L = text.Length();
  if (text.IsEmpty() || a < 1 || count < 1 || b < 1 || a > L || b > L) return -1;
  if (count > L - a + 1 || count > L - b + 1) return -1;
  // The block ends a-th from the right and afterwards ends b-th from the right, starting at D:
  // "abcdef", a 1, count 2, b 3 moves "ef" to D 3, giving "abefcd".
  const int E = L - a + 1;
  const int from = E - count + 1;
  const int D = L - b - count + 2;
  out = FromBuffer(Moved(text.View(), static_cast<size_t>(from - 1), static_cast<size_t>(count),
                         static_cast<size_t>(D - 1)));
  return 0;
}

int PrependText(UnicodeString text, UnicodeString prefix, UnicodeString& out) {
  if (text.IsEmpty() || prefix.IsEmpty()) return -1;
  // Unlike PrependedText and AppendedText, these refuse empty inputs and pass through FromBuffer.
  out = FromBuffer(prefix.ToU16() + text.ToU16());
  return 0;
}

int AppendText(UnicodeString text, UnicodeString suffix, UnicodeString& out) {
  if (text.IsEmpty() || suffix.IsEmpty()) return -1;
  out = FromBuffer(text.ToU16() + suffix.ToU16());
  return 0;
}

UnicodeString PrependedText(UnicodeString text, UnicodeString prefix) {
  return prefix + text;
}

UnicodeString AppendedText(UnicodeString text, UnicodeString suffix) {
  return text + suffix;
}

int CollapseDoubleSpaces(UnicodeString text, UnicodeString& out) {
  out = text;
  int result = -1;
  // One replace-all pass turns three spaces into two, hence the loop; out holds a copy of text
  // even when -1 reports no change.
  while (out.Pos("  ") > 0) {
    out = StringReplace(out, "  ", " ", TReplaceFlags() << rfReplaceAll);
    result = 0;
  }
  return result;
}

int RemoveText(UnicodeString text, UnicodeString pattern, int flags, UnicodeString& out) {
  TReplaceFlags replaceFlags;
  // Bit 1 replaces every occurrence, bit 2 ignores case; the presence test follows the same case
  // rule, so an absent pattern gives -1.
  if ((flags & 1) != 0) replaceFlags << rfReplaceAll;
  if ((flags & 2) != 0) replaceFlags << rfIgnoreCase;
  const bool occurs = replaceFlags.Contains(rfIgnoreCase)
                          ? AnsiUpperCase(text).Pos(AnsiUpperCase(pattern)) > 0
                          : text.Pos(pattern) > 0;
  if (!occurs) return -1;
  out = StringReplace(text, pattern, UnicodeString(), replaceFlags);
  return 0;
}

int InsertSeparatorBefore(UnicodeString text, WideChar separator, WideChar ch, UnicodeString& out) {
  return InsertSeparators(text, separator, ch, out, [](auto&&... args) { WalkBefore(args...); });
}

int InsertSpaceBefore(UnicodeString text, WideChar ch, UnicodeString& out) {
  return InsertSeparatorBefore(text, kSpace, ch, out);
}

int CountMissingSeparatorsBefore(UnicodeString text, WideChar separator, WideChar ch) {
  return CountMissing(text, separator, ch, [](auto&&... args) { WalkBefore(args...); });
}

int InsertSeparatorAfter(UnicodeString text, WideChar separator, WideChar ch, UnicodeString& out) {
  return InsertSeparators(text, separator, ch, out, [](auto&&... args) { WalkAfter(args...); });
}

int InsertSpaceAfter(UnicodeString text, WideChar ch, UnicodeString& out) {
  return InsertSeparatorAfter(text, kSpace, ch, out);
}

int CountMissingSeparatorsAfter(UnicodeString text, WideChar separator, WideChar ch) {
  return CountMissing(text, separator, ch, [](auto&&... args) { WalkAfter(args...); });
}

int TrimTextLeft(UnicodeString text, UnicodeString& out) {
  const std::u16string_view t = text.View();
  size_t first = 0;
  while (first < t.size() && t[first] < u'!') ++first;
  out = UnicodeString(t.substr(first));
  return 0;
}

int TrimTextRight(UnicodeString text, UnicodeString& out) {
  const std::u16string_view t = text.View();
  size_t end = t.size();
  while (end > 0 && t[end - 1] < u'!') --end;
  out = UnicodeString(t.substr(0, end));
  return 0;
}

UnicodeString PadLeft(UnicodeString text, int width, UnicodeString fill) {
  const int L = text.Length();
  // A longer text is cut to width characters, none for a non-positive width. The whole fill
  // repeats width - L times: "7" to width 3 gives "007" with "0" but "abab7" with "ab", and an
  // empty fill leaves the text.
  if (L > width) return width <= 0 ? UnicodeString() : text.SubString(1, width);
  if (L == width) return text;
  Chars padded;
  padded.reserve(static_cast<size_t>(width - L) * static_cast<size_t>(fill.Length()) +
                 static_cast<size_t>(L));
  for (int i = 0; i < width - L; ++i) padded += fill.View();
  padded += text.View();
  return UnicodeString(std::move(padded));
}

UnicodeString SentenceCase(UnicodeString text) {
  return MapChars(text, [](size_t i, WideChar c) { return i == 0 ? ToUpper(c) : ToLower(c); });
}

UnicodeString TitleCase(UnicodeString text) {
  bool wordStart = true;
  return MapChars(text, [&wordStart](size_t, WideChar c) {
    // Whitespace and punctuation start a word; digits and other characters neither start nor end
    // one, so "o'neil-smith x2y" gives "O'Neil-Smith X2y".
    if (IsLetter(c)) {
      const WideChar mapped = wordStart ? ToUpper(c) : ToLower(c);
      wordStart = false;
      return mapped;
    }
    if (IsWhiteSpace(c) || IsPunctuation(c)) wordStart = true;
    return c;
  });
}

UnicodeString RandomCase(UnicodeString text) {
  return MapChars(text, [](size_t, WideChar c) {
    if (!IsLetter(c)) return c;
    // An odd crt::rand value gives lower case, an even one upper case.
    return crt::rand() % 2 != 0 ? ToLower(c) : ToUpper(c);
  });
}

UnicodeString SwapCase(UnicodeString text) {
  // Non-letters pass through ToUpper unchanged: "aB1" gives "Ab1".
  return MapChars(text, [](size_t, WideChar c) { return IsUpper(c) ? ToLower(c) : ToUpper(c); });
}
