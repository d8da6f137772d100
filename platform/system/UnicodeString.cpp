/*
 * Implements a copy-on-write UTF-16 string. Copies share one heap buffer through rep_, and an
 * empty string built by these constructors holds no buffer. Reads go through View, while every
 * edit first calls Mutable, which creates the buffer or copies it while another string still
 * shares it. Positions are one-based. SubString, Delete and Insert clamp out-of-range arguments,
 * and only operator[] raises. Case mapping uses ICU.
 */
#include "system/UnicodeString.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <ostream>

#include "system/Exception.h"

// A null pointer counts as empty text.
UnicodeString::UnicodeString(const WideChar* text) : UnicodeString(std::u16string_view(text ? text : u"")) {}

UnicodeString::UnicodeString(const WideChar* text, int length)
    : UnicodeString(std::u16string_view(text, text && length > 0 ? static_cast<size_t>(length) : 0)) {}

UnicodeString::UnicodeString(std::u16string_view text) {
  // Empty text leaves rep_ null rather than allocating a buffer.
  if (!text.empty()) rep_ = std::make_shared<std::u16string>(text);
}

UnicodeString::UnicodeString(std::u16string&& text) {
  if (!text.empty()) rep_ = std::make_shared<std::u16string>(std::move(text));
}

UnicodeString::UnicodeString(const char* utf8) : UnicodeString(Utf8ToUtf16(utf8 ? utf8 : "")) {}

UnicodeString::UnicodeString(const std::string& utf8) : UnicodeString(Utf8ToUtf16(utf8)) {}

UnicodeString::UnicodeString(WideChar ch) : UnicodeString(std::u16string(1, ch)) {}

UnicodeString::UnicodeString(WideChar ch, int count)
    : UnicodeString(std::u16string(count > 0 ? static_cast<size_t>(count) : 0, ch)) {}

UnicodeString UnicodeString::FromUtf8(std::string_view utf8) {
  return UnicodeString(Utf8ToUtf16(utf8));
}

std::string UnicodeString::ToUtf8() const {
  return Utf16ToUtf8(View());
}

std::u16string& UnicodeString::Mutable() {
  // A null rep_ gets a fresh buffer, and a shared one is copied so the other holders keep their
  // text: after b = a, editing b leaves a unchanged.
  if (!rep_) {
    rep_ = std::make_shared<std::u16string>();
  } else if (rep_.use_count() > 1) {
    rep_ = std::make_shared<std::u16string>(*rep_);
  }
  return *rep_;
}

WideChar UnicodeString::operator[](int index) const {
  // Index 1 is the first character and Length() the last; anything else raises ERangeError.
  if (index < 1 || index > Length()) {
    throw ERangeError("String index out of range (" + std::to_string(index) + ")");
  }
  return (*rep_)[static_cast<size_t>(index - 1)];
}

WideChar& UnicodeString::operator[](int index) {
  if (index < 1 || index > Length()) {
    throw ERangeError("String index out of range (" + std::to_string(index) + ")");
  }
  // The writable form goes through Mutable, so writing into a copy detaches it first.
  return Mutable()[static_cast<size_t>(index - 1)];
}

UnicodeString UnicodeString::SubString(int index, int count) const {
  const int length = Length();
  // An index before 1 shortens the count by the part lying before the string: SubString(-1, 5) of
  // "abcdef" becomes index 1, count 3, giving "abc".
  if (index < 1) {
    count += index - 1;
    index = 1;
  }
  if (count <= 0 || index > length) return UnicodeString();
  // The count is cut at the end: SubString(5, 10) of "abcdef" gives "ef".
  count = std::min(count, length - index + 1);
  return UnicodeString(View().substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int UnicodeString::Pos(const UnicodeString& sub) const {
  // An empty needle is reported as not found (0) rather than found at position 1.
  if (sub.IsEmpty()) return 0;
  const size_t at = View().find(sub.View());
  return at == std::u16string_view::npos ? 0 : static_cast<int>(at) + 1;
}

UnicodeString& UnicodeString::Insert(const UnicodeString& text, int index) {
  if (text.IsEmpty()) return *this;
  // Positions past the end append and those before 1 prepend: Insert("x", 99) on "ab" gives "abx".
  const int at = std::clamp(index, 1, Length() + 1);
  Mutable().insert(static_cast<size_t>(at - 1), text.View());
  return *this;
}

UnicodeString& UnicodeString::Delete(int index, int count) {
  const int length = Length();
  // A start out of range or a non-positive count leaves the text unchanged, and the count is cut
  // at the end: Delete(2, 10) on "abc" leaves "a".
  if (index < 1 || index > length || count <= 0) return *this;
  count = std::min(count, length - index + 1);
  Mutable().erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  return *this;
}

UnicodeString& UnicodeString::SetLength(int length) {
  // A negative length becomes 0, and growing pads with null characters.
  Mutable().resize(static_cast<size_t>(std::max(length, 0)));
  return *this;
}

namespace {

using CaseMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

UnicodeString MapCase(const UnicodeString& s, CaseMapper mapper) {
  if (s.IsEmpty()) return s;
  // The first try assumes the result has the input's length. When mapping lengthens the text, as
  // upper-casing "ß" to "SS" does, ICU reports the needed size and the call is repeated with it.
  // The null locale argument selects ICU's default locale.
  std::u16string out(static_cast<size_t>(s.Length()), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = mapper(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                     reinterpret_cast<const UChar*>(s.c_str()), s.Length(), nullptr, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<size_t>(n));
    status = U_ZERO_ERROR;
    n = mapper(reinterpret_cast<UChar*>(out.data()), n, reinterpret_cast<const UChar*>(s.c_str()), s.Length(),
               nullptr, &status);
  }
  // If ICU still fails, the text comes back unchanged.
  if (U_FAILURE(status)) return s;
  out.resize(static_cast<size_t>(n));
  return UnicodeString(std::move(out));
}

bool IsTrimmed(WideChar c) {
  // Every code unit up to and including space counts as trimmable, control characters included;
  // other Unicode spaces do not.
  return c <= u' ';
}

}  // namespace

UnicodeString UnicodeString::UpperCase() const {
  return MapCase(*this, u_strToUpper);
}

UnicodeString UnicodeString::LowerCase() const {
  return MapCase(*this, u_strToLower);
}

UnicodeString UnicodeString::Trim() const {
  return TrimLeft().TrimRight();
}

UnicodeString UnicodeString::TrimLeft() const {
  const auto v = View();
  size_t i = 0;
  while (i < v.size() && IsTrimmed(v[i])) ++i;
  // When nothing is trimmed, *this is returned, so the result shares the buffer.
  return i == 0 ? *this : UnicodeString(v.substr(i));
}

UnicodeString UnicodeString::TrimRight() const {
  const auto v = View();
  size_t n = v.size();
  while (n > 0 && IsTrimmed(v[n - 1])) --n;
  return n == v.size() ? *this : UnicodeString(v.substr(0, n));
}

UnicodeString& UnicodeString::operator+=(const UnicodeString& other) {
  // Appending to an empty string just shares the other string's buffer; Mutable copies it on a
  // later edit.
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) {
    rep_ = other.rep_;
    return *this;
  }
  Mutable().append(other.View());
  return *this;
}

UnicodeString& UnicodeString::operator+=(WideChar ch) {
  Mutable().push_back(ch);
  return *this;
}

UnicodeString operator+(const UnicodeString& a, const UnicodeString& b) {
  // If either side is empty the other is returned, sharing its buffer. Otherwise a single buffer
  // sized for both is filled.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  std::u16string out;
  out.reserve(static_cast<size_t>(a.Length() + b.Length()));
  out.append(a.View()).append(b.View());
  return UnicodeString(std::move(out));
}

UnicodeString operator+(const UnicodeString& a, WideChar ch) {
  UnicodeString out = a;
  out += ch;
  return out;
}

UnicodeString operator+(WideChar ch, const UnicodeString& b) {
  return UnicodeString(ch) + b;
}

std::ostream& operator<<(std::ostream& os, const UnicodeString& s) {
  // The text is written as UTF-8 between double quotes; quotes inside it are not escaped.
  return os << '"' << s.ToUtf8() << '"';
}
