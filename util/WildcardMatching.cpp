#include "WildcardMatching.h"

namespace {

// The pattern of a mask between its anchors.
UnicodeString MaskBody(const UnicodeString& mask) {
  const int last = mask.Length();
  UnicodeString pattern;
  for (int i = 1; i <= last; ++i) {
    const WideChar c = mask[i];
    if (c == u'?') {
      pattern += "[^.]";
      if (i == 1 || (i < last && mask[i + 1] == u'.')) pattern += "?";
    } else if (c == u'*') {
      pattern += ".*";
    } else if (c == u'.') {
      if (i == last - 1 && mask[last] == u'*') {
        pattern += "(\\.[^.]*)?";
        break;
      }
      pattern += "\\.";
    } else {
      pattern += TRegEx::Escape(UnicodeString(c));
    }
  }
  return pattern;
}

}  // namespace

UnicodeString WildcardToRegEx(UnicodeString mask) {
  return "^" + MaskBody(mask) + "$";
}

bool WildcardMatch(UnicodeString text, UnicodeString mask, bool caseSensitive) {
  TRegExOptions options;
  if (!caseSensitive) options << roIgnoreCase;
  // PCRE's "$" also matches before a line break that ends the text, so "a.txt" + LF would pass for
  // "*.txt"; "\z" is the true end.
  return TRegEx::IsMatch(text, "^" + MaskBody(mask) + "\\z", options);
}

bool IsRegExMatch(const UnicodeString& text, const UnicodeString& pattern, const TRegExOptions& options) {
  return TRegEx::IsMatch(text, pattern, options);
}

const char* FindCharNoCase(const char* data, const char* sought, int length) {
  if (length <= 0) return nullptr;
  const char c = *sought;
  // The run time's default locale: only A-Z and a-z have a second form.
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  for (int i = 0; i < length; ++i) {
    if (data[i] == lower || data[i] == upper) return data + i;
  }
  return nullptr;
}
