#include "util/WildcardMatching.h"

#include <pcre.h>

#include <memory>
#include <string>
#include <vector>

#include "system/Exception.h"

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

// Matches with PCRE's matcher that follows every way through the pattern at once instead of backtracking:
// its time grows with the text times the pattern. The backtracking matcher's time grows with the number of
// ways a text can be split among the stars, so a mask like *a*a*a*a*a*a*a*a*b against a long name of a's
// made it give up. A mask's pattern holds no back reference, atomic group or possessive repeat, the only
// things on which the two matchers can disagree about whether a text matches.
bool MatchWithoutBacktracking(const UnicodeString& text, const UnicodeString& pattern, bool caseSensitive) {
  const char* error = nullptr;
  int offset = 0;
  const int flags = PCRE_UTF16 | (caseSensitive ? 0 : PCRE_CASELESS);
  std::unique_ptr<pcre16, void (*)(pcre16*)> code(
      pcre16_compile(reinterpret_cast<PCRE_SPTR16>(pattern.c_str()), flags, &error, &offset, nullptr),
      [](pcre16* p) { pcre16_free(p); });
  if (!code)
    throw ERegularExpressionError("Error in regular expression at offset " +
                                  UnicodeString(std::to_string(offset)) + ": " +
                                  UnicodeString(error ? error : ""));
  int ovector[2];
  std::vector<int> workspace(static_cast<size_t>(pattern.Length()) * 8 + 64);
  for (;;) {
    const int rc =
        pcre16_dfa_exec(code.get(), nullptr, reinterpret_cast<PCRE_SPTR16>(text.c_str()), text.Length(), 0, 0,
                        ovector, 2, workspace.data(), static_cast<int>(workspace.size()));
    if (rc >= 0) return true;
    if (rc == PCRE_ERROR_NOMATCH) return false;
    if (rc == PCRE_ERROR_DFA_WSSIZE && workspace.size() < (1u << 24)) {
      workspace.resize(workspace.size() * 2);
      continue;
    }
    if (rc == PCRE_ERROR_BADUTF16 || rc == PCRE_ERROR_SHORTUTF16)
      throw ERegularExpressionError("Error in regular expression: the text is not valid UTF-16");
    throw ERegularExpressionError("Error in regular expression: matching failed with PCRE error " +
                                  UnicodeString(std::to_string(rc)));
  }
}

}  // namespace

UnicodeString WildcardToRegEx(UnicodeString mask) {
  return "^" + MaskBody(mask) + "$";
}

bool WildcardMatch(UnicodeString text, UnicodeString mask, bool caseSensitive) {
  // PCRE's "$" also matches before a line break that ends the text, so "a.txt" + LF would pass for
  // "*.txt"; "\z" is the true end.
  return MatchWithoutBacktracking(text, "^" + MaskBody(mask) + "\\z", caseSensitive);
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
