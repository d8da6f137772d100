/*
 * Text and number conversions over UTF-16 UnicodeString. Every floating-point formatter takes the
 * same path: ToDecimal turns a double into digits plus a point position, RoundTo rounds those
 * digits in decimal, and the fixed, general, scientific and pattern writers build text from them
 * with the locale's separators from Symbols. The integer parsers share ParseInteger, and Format
 * checks each directive against its argument's TVarRec kind. Locale ids are read from the
 * environment on every call, while number symbols are cached per id.
 */
#include "system/SysUtils.h"

#include <unicode/uchar.h>
#include <unicode/unum.h>
#include <unicode/utf16.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "system/Exception.h"
#include "winapi/WinError.h"

namespace {

struct NumberSymbols {
  UnicodeString decimal;
  UnicodeString thousands;
};

// Copies one ICU symbol into a 16-unit buffer; a failed lookup, an overflowing buffer or an empty
// symbol gives fallback.
UnicodeString SymbolOf(UNumberFormat* format, UNumberFormatSymbol symbol, const char* fallback) {
  UChar buffer[16];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = unum_getSymbol(format, symbol, buffer, 16, &status);
  return U_SUCCESS(status) && n > 0 ? UnicodeString(buffer, n) : UnicodeString(fallback);
}

// ICU's symbols for a locale are looked up once per locale id and kept for the process.
const NumberSymbols& Symbols() {
  static std::mutex mutex;
  static std::map<std::string, NumberSymbols> cache;
  // The locale is read before the lock is taken, so each call follows the current environment
  // while the map only caches by id.
  const std::string id = UserLocaleId("LC_NUMERIC");
  std::lock_guard<std::mutex> lock(mutex);
  auto found = cache.find(id);
  if (found != cache.end()) return found->second;
  // These defaults stay when ICU cannot open a formatter for the id.
  NumberSymbols symbols{".", ","};
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, id.c_str(), nullptr, &status);
  if (U_SUCCESS(status)) {
    symbols.decimal = SymbolOf(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, ".");
    symbols.thousands = SymbolOf(format, UNUM_GROUPING_SEPARATOR_SYMBOL, ",");
  }
  unum_close(format);
  // std::map does not move its elements on insertion, so the returned reference stays valid after
  // the lock is released.
  return cache.emplace(id, std::move(symbols)).first->second;
}

// A finite double as decimal digits: value = 0.digits * 10^point.
struct Decimal {
  std::string digits;
  int point = 0;
  bool negative = false;
};

// Prints |value| in %e form with the given number of significant digits and reads the mantissa
// back without its point; the exponent plus one becomes point. For example, 123.456 with 17 gives
// digits 12345600000000000 and point 3. The sign comes from signbit, so -0.0 is marked negative.
Decimal ToDecimal(double value, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
  Decimal d;
  d.negative = std::signbit(value);
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits += *p;
  }
  d.point = std::atoi(p + 1) + 1;
  return d;
}

// Rounds d, halves away from zero, to keep digits after the decimal point.
void RoundTo(Decimal& d, int fraction) {
  // keep is the number of digits before the cut. For 9.95 (digits 995, point 1) to one decimal,
  // keep is 2; the 5 rounds up, the nines carry to 00, and the inserted 1 with point 2 makes 10.0.
  const int keep = d.point + fraction;
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The first digit lies more than one place below the last kept one, so the value rounds to zero:
  // 0.0004 (point -3) to two decimals gives keep -1.
  if (keep < 0) {
    d.digits = "0";
    d.point = 1;
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  // keep 0 with no round-up leaves no digits, as with 0.004 (point -2) to two decimals; this
  // stores zero.
  if (d.digits.empty()) {
    d.digits = "0";
    d.point = 1;
  }
}

// Positions before the first digit or past the last read as '0', so callers can index relative to
// d.point and get zero padding on both sides.
char DigitAt(const Decimal& d, int position) {
  return position >= 0 && position < static_cast<int>(d.digits.size())
             ? d.digits[static_cast<size_t>(position)]
             : '0';
}

bool IsZero(const Decimal& d) {
  return d.digits.find_first_not_of('0') == std::string::npos;
}

// The integer digits of d without leading zeros ("" for zero).
std::string IntegerDigits(const Decimal& d) {
  std::string out;
  // For point <= 0 the loop does not run; for a point past the digits, DigitAt supplies the zeros,
  // so digits 12 with point 4 gives 1200.
  for (int i = 0; i < d.point; ++i) out += DigitAt(d, i);
  const size_t first = out.find_first_not_of('0');
  return first == std::string::npos ? std::string() : out.substr(first);
}

// Zeros are kept: digits 1 with point -3 and count 4 gives 0001.
std::string FractionDigits(const Decimal& d, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += DigitAt(d, d.point + i);
  return out;
}

// The separator goes before each digit that starts a remaining group of three, so 1234567 gets it
// before 2 and 5 and becomes 1,234,567.
UnicodeString Grouped(const std::string& digits, const UnicodeString& separator) {
  UnicodeString out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += static_cast<WideChar>(digits[i]);
  }
  return out;
}

UnicodeString NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Fixed notation with the given number of decimals.
UnicodeString FixedText(double value, int decimals, bool grouping) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Seventeen significant digits tell every double apart, so RoundTo rounds the value itself
  // rather than a shorter approximation.
  Decimal d = ToDecimal(value, 17);
  RoundTo(d, decimals);
  const NumberSymbols& symbols = Symbols();
  std::string whole = IntegerDigits(d);
  if (whole.empty()) whole = "0";
  // The sign is tested after rounding, so -0.001 with two decimals prints 0.00, not -0.00.
  UnicodeString out = d.negative && !IsZero(d) ? "-" : "";
  out += grouping ? Grouped(whole, symbols.thousands) : UnicodeString(whole);
  if (decimals > 0) out += symbols.decimal + UnicodeString(FractionDigits(d, decimals));
  return out;
}

// General notation: the shorter of fixed and scientific, trailing zeros removed.
UnicodeString GeneralText(double value, int precision) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (precision < 1 || precision > 17) precision = 15;
  Decimal d = ToDecimal(value, precision);
  // Zero returns here, without a sign, because stripping trailing zeros would otherwise leave no
  // digits.
  if (IsZero(d)) return "0";
  const size_t last = d.digits.find_last_not_of('0');
  d.digits.resize(last + 1);
  const NumberSymbols& symbols = Symbols();
  UnicodeString out = d.negative ? "-" : "";
  // Scientific notation is used when the integer part needs more than precision digits or the
  // value is below 0.0001. At precision 15, 1E15 has point 16 and prints 1E15; 0.0001 (point -3)
  // stays fixed, while 0.00001 (point -4) prints 1E-5.
  if (d.point > precision || d.point < -3) {
    out += static_cast<WideChar>(d.digits[0]);
    if (d.digits.size() > 1) out += symbols.decimal + UnicodeString(d.digits.substr(1));
    out += "E" + UnicodeString(std::to_string(d.point - 1));
    return out;
  }
  std::string whole = IntegerDigits(d);
  out += whole.empty() ? "0" : UnicodeString(whole);
  // Digits after the point; zero or less means an integer, whose missing zeros IntegerDigits
  // supplies.
  const int fraction = static_cast<int>(d.digits.size()) - d.point;
  if (fraction > 0) out += symbols.decimal + UnicodeString(FractionDigits(d, fraction));
  return out;
}

UnicodeString ScientificText(double value, int precision) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (precision < 1 || precision > 17) precision = 15;
  Decimal d = ToDecimal(value, precision);
  // Zero gets exponent 0 rather than one derived from its point.
  const int exponent = IsZero(d) ? 0 : d.point - 1;
  UnicodeString out = d.negative ? "-" : "";
  out += static_cast<WideChar>(d.digits[0]);
  // digits holds exactly precision digits here, so the mantissa keeps its trailing zeros.
  if (precision > 1) out += Symbols().decimal + UnicodeString(d.digits.substr(1));
  char buffer[16];
  // The exponent has a sign and at least three digits, so 1234.5 at precision 3 gives 1.23E+003.
  std::snprintf(buffer, sizeof buffer, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + buffer;
}

// Accepts leading spaces, one sign, then decimal digits or hexadecimal after $ or 0x. Any other
// character, trailing spaces included, leaves ok false and returns 0. The magnitude is built
// unsigned and checked against low and high only at the end.
int64_t ParseInteger(const UnicodeString& text, int64_t low, int64_t high, bool& ok) {
  ok = false;
  std::u16string_view v = text.View();
  size_t i = 0;
  while (i < v.size() && v[i] == u' ') ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) negative = v[i++] == u'-';
  int base = 10;
  if (i < v.size() && v[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < v.size() && v[i] == u'0' && (v[i + 1] == u'x' || v[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it fails.
  if (i >= v.size()) return 0;
  uint64_t magnitude = 0;
  for (; i < v.size(); ++i) {
    const char16_t c = v[i];
    int digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (base == 16 && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (base == 16 && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return 0;
    }
    // Stops before magnitude * base + digit would pass UINT64_MAX.
    if (magnitude > (UINT64_MAX - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) return 0;
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  // Hexadecimal may spell a negative number through its top bit, so "$FFFFFFFF" is accepted.
  if (base == 16 && !negative && high == INT32_MAX && magnitude <= UINT32_MAX) {
    ok = true;
    return static_cast<int32_t>(static_cast<uint32_t>(magnitude));
  }
  // For the 64-bit range, any hexadecimal magnitude is taken as a signed bit pattern, so a set top
  // bit makes it negative.
  if (base == 16 && !negative && high == INT64_MAX) {
    ok = true;
    return static_cast<int64_t>(magnitude);
  }
  if (negative) {
    // |low| is computed as -(low+1)+1 so that low itself is never negated. For the 32-bit range,
    // -2147483648 passes and -2147483649 fails.
    if (magnitude > static_cast<uint64_t>(-(low + 1)) + 1) return 0;
    ok = true;
    // Building the result as -(magnitude-1)-1 reaches INT64_MIN without signed overflow.
    return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
  }
  if (magnitude > static_cast<uint64_t>(high)) return 0;
  ok = true;
  return static_cast<int64_t>(magnitude);
}

bool IsTurkic(const std::string& locale) {
  return locale.rfind("tr", 0) == 0 || locale.rfind("az", 0) == 0;
}

// Maps one UTF-16 unit or surrogate pair at a time and keeps a mapping only when it has the same
// number of units, so the output is as long as the input.
UnicodeString MapLetters(const UnicodeString& text, bool upper) {
  const bool turkic = IsTurkic(UserLocaleId("LC_CTYPE"));
  std::u16string out(text.View());
  for (size_t i = 0; i < out.size(); ++i) {
    // A valid pair is mapped as one code point, and i moves past both of its units.
    if (U16_IS_LEAD(out[i]) && i + 1 < out.size() && U16_IS_TRAIL(out[i + 1])) {
      const UChar32 c = U16_GET_SUPPLEMENTARY(out[i], out[i + 1]);
      const UChar32 m = upper ? u_toupper(c) : u_tolower(c);
      if (U16_LENGTH(m) == 2) {
        out[i] = U16_LEAD(m);
        out[i + 1] = U16_TRAIL(m);
      }
      ++i;
      continue;
    }
    const char16_t c = out[i];
    if (turkic && upper && c == u'i') {
      out[i] = u'\u0130';
    } else if (turkic && !upper && c == u'I') {
      out[i] = u'\u0131';
    } else if (!U16_IS_SURROGATE(c)) {
      const UChar32 m = upper ? u_toupper(c) : u_tolower(c);
      if (m <= 0xFFFF) out[i] = static_cast<char16_t>(m);
    }
  }
  return UnicodeString(std::move(out));
}

[[noreturn]] void RaiseFormatError(const UnicodeString& directive) {
  throw EConvertError("Format '" + directive + "' invalid or incompatible with argument");
}

// Spaces fill up to width, after the text when left is set and before it otherwise; longer text is
// returned whole.
UnicodeString PadTo(const UnicodeString& text, int width, bool left) {
  if (text.Length() >= width) return text;
  const UnicodeString pad(u' ', width - text.Length());
  return left ? text + pad : pad + text;
}

// Zeros go between the sign and the digits, so 5, negative, with minimum 3 gives -005. A minimum
// of -1 (no precision) pads nothing.
UnicodeString ZeroPadDigits(const std::string& digits, int minimum, bool negative) {
  std::string out = digits;
  if (static_cast<int>(out.size()) < minimum) out.insert(0, static_cast<size_t>(minimum) - out.size(), '0');
  return UnicodeString(negative ? "-" + out : out);
}

}  // namespace

// Takes the first non-empty value of LC_ALL, category and LANG, skipping a null category. The
// codeset and modifier are cut, so de_DE.UTF-8 and de_DE@euro both give de_DE.
std::string UserLocaleId(const char* category) {
  std::string value;
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* v = name != nullptr ? std::getenv(name) : nullptr;
    if (v != nullptr && *v != '\0') {
      value = v;
      break;
    }
  }
  value = value.substr(0, value.find_first_of(".@"));
  if (value.empty() || value == "C" || value == "POSIX") return "en_US";
  return value;
}

UnicodeString IntToStr(int value) {
  return UnicodeString(std::to_string(value));
}

UnicodeString IntToStr(int64_t value) {
  return UnicodeString(std::to_string(value));
}

int StrToInt(const UnicodeString& text) {
  bool ok = false;
  // Passing int's own bounds lets ParseInteger read $FFFFFFFF as -1.
  const int64_t value = ParseInteger(text, INT32_MIN, INT32_MAX, ok);
  if (!ok) throw EConvertError("'" + text + "' is not a valid integer value");
  return static_cast<int>(value);
}

int StrToIntDef(const UnicodeString& text, int defaultValue) {
  bool ok = false;
  const int64_t value = ParseInteger(text, INT32_MIN, INT32_MAX, ok);
  return ok ? static_cast<int>(value) : defaultValue;
}

int64_t StrToInt64(const UnicodeString& text) {
  bool ok = false;
  const int64_t value = ParseInteger(text, INT64_MIN, INT64_MAX, ok);
  if (!ok) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

UnicodeString FloatToStr(double value) {
  return GeneralText(value, 15);
}

UnicodeString FormatFloat(const UnicodeString& pattern, double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Choose the section: positive;negative;zero. A value that rounds to zero counts as zero.
  std::vector<std::u16string> sections(1);
  // Quote characters stay in their section, and a ; inside quotes does not split.
  char16_t quote = 0;
  for (char16_t c : pattern.View()) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  std::u16string section = sections[0];
  bool showMinus = true;
  // An empty or missing negative section means the first one is used with a minus sign; a chosen
  // negative section supplies its own sign text, so no minus is added.
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    showMinus = false;
  }

  // Read the placeholders of the section.
  int integerZeros = 0;
  int fractionZeros = 0;
  int fractionAll = 0;
  bool seenPoint = false;
  bool grouping = false;
  bool seenDigit = false;
  bool seenZero = false;
  quote = 0;
  // integerZeros counts integer placeholders from the first 0 onward (#,##0 gives 1, 00.## gives
  // 2). fractionAll counts every fraction placeholder, and fractionZeros is the position of the
  // last 0 among them (0.0## gives 3 and 1).
  for (char16_t c : section) {
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'0' || c == u'#') {
      seenDigit = true;
      if (seenPoint) {
        ++fractionAll;
        if (c == u'0') fractionZeros = fractionAll;
      } else {
        if (c == u'0') seenZero = true;
        if (seenZero) ++integerZeros;
      }
    } else if (c == u'.' && !seenPoint) {
      seenPoint = true;
    } else if (c == u',') {
      grouping = true;
    }
  }

  Decimal d = ToDecimal(value, 17);
  // Rounding uses every fraction placeholder; zeros past the last 0 placeholder are trimmed
  // further down.
  RoundTo(d, fractionAll);
  // A value that rounds to zero switches to a non-empty zero section and formats 0.0 with that
  // section as the whole pattern. That section has no unquoted ;, so the call does not recurse
  // again.
  if (IsZero(d) && sections.size() > 2 && !sections[2].empty() && section != sections[2]) {
    return FormatFloat(UnicodeString(sections[2]), 0.0);
  }
  const NumberSymbols& symbols = Symbols();
  std::string whole = IntegerDigits(d);
  // Pattern 00.# pads 7 to 07. With no 0 in the integer part, zero has no integer digits, so #.##
  // formats 0 as empty text.
  if (static_cast<int>(whole.size()) < integerZeros) {
    whole.insert(0, static_cast<size_t>(integerZeros) - whole.size(), '0');
  }
  // With 0.0##, 2 prints 2.0 and 1.5 prints 1.5.
  std::string fraction = FractionDigits(d, fractionAll);
  while (static_cast<int>(fraction.size()) > fractionZeros && fraction.back() == '0') fraction.pop_back();
  UnicodeString number = grouping ? Grouped(whole, symbols.thousands) : UnicodeString(whole);
  if (!fraction.empty()) number += symbols.decimal + UnicodeString(fraction);
  // The minus is attached to the number, so it lands where the placeholders were, after any
  // leading literal text.
  if (showMinus && d.negative && !IsZero(d)) number = "-" + number;

  // The number takes the place of the placeholders; other text stays where it is.
  UnicodeString out;
  bool placed = false;
  quote = 0;
  for (char16_t c : section) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        out += c;
      }
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
      if (!placed && seenDigit) {
        out += number;
        placed = true;
      }
    } else {
      out += c;
    }
  }
  // A section with no digit placeholders gets the number, rounded to an integer, at its end.
  if (!seenDigit) out += number;
  return out;
}

// next is the index of the argument that the next directive consumes; directives without an index
// take arguments in order.
UnicodeString Format(const UnicodeString& format, std::initializer_list<TVarRec> args) {
  const std::u16string_view f = format.View();
  const TVarRec* argv = args.begin();
  const size_t argc = args.size();
  size_t next = 0;
  UnicodeString out;
  size_t i = 0;
  while (i < f.size()) {
    if (f[i] != u'%') {
      out += f[i++];
      continue;
    }
    const size_t start = i++;
    if (i < f.size() && f[i] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // Gives the text from % through the current character, for the error message.
    auto directive = [&] { return UnicodeString(f.substr(start, std::min(i + 1, f.size()) - start)); };
    auto readNumber = [&](int& value) {
      bool any = false;
      value = 0;
      // * takes its value from the next argument, which must be an Integer.
      if (i < f.size() && f[i] == u'*') {
        ++i;
        if (next >= argc || argv[next].kind() != TVarRec::Kind::Integer) RaiseFormatError(directive());
        value = static_cast<int>(argv[next++].AsInteger());
        return true;
      }
      while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
        value = value * 10 + (f[i++] - u'0');
        // Literal numbers above 100000 are rejected.
        if (value > 100000) RaiseFormatError(directive());
        any = true;
      }
      return any;
    };
    int number = 0;
    bool haveNumber = readNumber(number);
    // A number followed by : is a zero-based argument index, so later directives continue from
    // that index plus one.
    if (haveNumber && i < f.size() && f[i] == u':') {
      next = static_cast<size_t>(number);
      ++i;
      haveNumber = readNumber(number);
    }
    bool left = false;
    // - counts only where no number has been read yet, at the start or after an index, so %-5s
    // left-justifies in five columns.
    if (!haveNumber && i < f.size() && f[i] == u'-') {
      left = true;
      ++i;
      haveNumber = readNumber(number);
    }
    const int width = haveNumber ? number : 0;
    int precision = -1;
    if (i < f.size() && f[i] == u'.') {
      ++i;
      // A point with no digits after it means precision 0.
      if (!readNumber(precision)) precision = 0;
    }
    // A format that ends in mid-directive, or has no argument left for it, raises.
    if (i >= f.size() || next >= argc) RaiseFormatError(directive());
    // Type letters are accepted in either case.
    const char16_t type = static_cast<char16_t>(u_tolower(f[i]));
    const TVarRec& arg = argv[next++];
    UnicodeString text;
    const bool integer = arg.kind() == TVarRec::Kind::Integer || arg.kind() == TVarRec::Kind::Unsigned;
    switch (type) {
      case u'd':
      case u'i':
        if (!integer) RaiseFormatError(directive());
        if (arg.kind() == TVarRec::Kind::Integer) {
          const int64_t v = arg.AsInteger();
          // The magnitude is taken in unsigned arithmetic so that INT64_MIN has one, and the sign
          // then goes before the zero padding.
          const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
          text = ZeroPadDigits(std::to_string(magnitude), precision, v < 0);
        } else {
          text = ZeroPadDigits(std::to_string(arg.AsUnsigned()), precision, false);
        }
        break;
      case u'u': {
        if (!integer) RaiseFormatError(directive());
        uint64_t v = arg.AsUnsigned();
        if (arg.kind() == TVarRec::Kind::Integer) {
          const int64_t s = arg.AsInteger();
          // Negative values in int range print as their 32-bit pattern (-1 gives 4294967295);
          // values outside that range use all 64 bits.
          v = s >= INT32_MIN && s <= INT32_MAX ? static_cast<uint32_t>(s) : static_cast<uint64_t>(s);
        }
        text = ZeroPadDigits(std::to_string(v), precision, false);
        break;
      }
      case u'x': {
        if (!integer) RaiseFormatError(directive());
        uint64_t v = arg.AsUnsigned();
        if (arg.kind() == TVarRec::Kind::Integer) {
          const int64_t s = arg.AsInteger();
          // The same widening as %u applies, so -1 gives FFFFFFFF.
          v = s >= INT32_MIN && s <= INT32_MAX ? static_cast<uint32_t>(s) : static_cast<uint64_t>(s);
        }
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(v));
        text = ZeroPadDigits(buffer, precision, false);
        break;
      }
      case u'f':
      case u'n':
        if (arg.kind() != TVarRec::Kind::Float) RaiseFormatError(directive());
        // f and n default to two decimals and are capped at 18; n adds the locale's thousands
        // separator.
        text = FixedText(arg.AsFloat(), precision < 0 ? 2 : std::min(precision, 18), type == u'n');
        break;
      case u'e':
        if (arg.kind() != TVarRec::Kind::Float) RaiseFormatError(directive());
        // For e and g, precision counts significant digits; with no precision it is 15, and a
        // value outside 1..17 also becomes 15 in the writer.
        text = ScientificText(arg.AsFloat(), precision < 0 ? 15 : precision);
        break;
      case u'g':
        if (arg.kind() != TVarRec::Kind::Float) RaiseFormatError(directive());
        text = GeneralText(arg.AsFloat(), precision < 0 ? 15 : precision);
        break;
      case u's':
        if (arg.kind() != TVarRec::Kind::String) RaiseFormatError(directive());
        text = arg.AsString();
        // For s, precision is a maximum length, so %.3s turns abcdef into abc.
        if (precision >= 0 && precision < text.Length()) text = text.SubString(1, precision);
        break;
      default:
        RaiseFormatError(directive());
    }
    // Steps past the type letter.
    ++i;
    out += PadTo(text, width, left);
  }
  return out;
}

UnicodeString BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? "True" : "False";
  return value ? "-1" : "0";
}

// Searches the upper-cased copy but copies unmatched text from the original, so rfIgnoreCase keeps
// the case of the original outside the matches.
UnicodeString StringReplace(const UnicodeString& text, const UnicodeString& oldPattern,
                            const UnicodeString& newPattern, TReplaceFlags flags) {
  if (oldPattern.IsEmpty()) return text;
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  // Simple case mapping keeps every length, so positions found in the upper-cased copies hold for text.
  const UnicodeString haystack = ignoreCase ? AnsiUpperCase(text) : text;
  const UnicodeString needle = ignoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
  const std::u16string_view h = haystack.View();
  const std::u16string_view source = text.View();
  std::u16string out;
  size_t from = 0;
  while (true) {
    const size_t found = h.find(needle.View(), from);
    if (found == std::u16string_view::npos) break;
    out += source.substr(from, found - from);
    out += newPattern.View();
    // The search resumes after each match, so matches never overlap: replacing aa with b in aaa
    // gives ba with rfReplaceAll.
    from = found + needle.View().size();
    if (!flags.Contains(rfReplaceAll)) break;
  }
  out += source.substr(from);
  return UnicodeString(std::move(out));
}

// Only a to z change; accented and other letters stay as they are.
UnicodeString UpperCase(const UnicodeString& text) {
  std::u16string out(text.View());
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return UnicodeString(std::move(out));
}

UnicodeString LowerCase(const UnicodeString& text) {
  std::u16string out(text.View());
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return UnicodeString(std::move(out));
}

// Texts of different lengths are never equal; only a to z are folded before the units are
// compared.
bool SameText(const UnicodeString& a, const UnicodeString& b) {
  const std::u16string_view x = a.View(), y = b.View();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    char16_t c = x[i], d = y[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (d >= u'a' && d <= u'z') d = static_cast<char16_t>(d - 32);
    if (c != d) return false;
  }
  return true;
}

UnicodeString AnsiUpperCase(const UnicodeString& text) {
  return MapLetters(text, true);
}

UnicodeString AnsiLowerCase(const UnicodeString& text) {
  return MapLetters(text, false);
}

UnicodeString Trim(const UnicodeString& text) {
  return text.Trim();
}

UnicodeString TrimLeft(const UnicodeString& text) {
  return text.TrimLeft();
}

UnicodeString TrimRight(const UnicodeString& text) {
  return text.TrimRight();
}

int Pos(const UnicodeString& sub, const UnicodeString& text) {
  return text.Pos(sub);
}

// find_last_of gives a 0-based index; adding 1 makes it 1-based so that 0 can mean none.
int LastDelimiter(const UnicodeString& delimiters, const UnicodeString& text) {
  const size_t found = text.View().find_last_of(delimiters.View());
  return found == std::u16string_view::npos ? 0 : static_cast<int>(found) + 1;
}

// A zero or negative count gives an empty string.
UnicodeString StringOfChar(WideChar ch, int count) {
  return count > 0 ? UnicodeString(ch, count) : UnicodeString();
}

UnicodeString SysErrorMessage(uint32_t errorCode) {
  WCHAR buffer[1024];
  // Language id 0 leaves the choice of language to FormatMessageW.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, errorCode, 0,
                           buffer, 1024, nullptr);
  // 0 means the system has no text for the code or the call failed. Otherwise the loop below trims
  // the closing CR, LF and spaces from the system text.
  if (n == 0) return "System Error.  Code: " + IntToStr(static_cast<int64_t>(errorCode)) + ".";
  while (n > 0 && (buffer[n - 1] == u'\r' || buffer[n - 1] == u'\n' || buffer[n - 1] == u' ')) --n;
  return UnicodeString(buffer, static_cast<int>(n));
}
