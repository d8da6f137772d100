/*
 * Wraps PCRE's UTF-16 interface as a regular-expression object. The constructor checks and
 * compiles the pattern, and studies it when roCompiled is set, keeping both results in a shared
 * Compiled record that frees them when its last owner goes. IsMatch runs the compiled code over a
 * text and turns PCRE's error codes into ERegularExpressionError, and Escape turns literal text
 * into a pattern that matches it. TRegExOptions is a bit set of options, which CompileFlags maps
 * onto PCRE's compile flags.
 */
#include "system/TRegEx.h"

#include <pcre.h>

#include <string>

#include "system/Exception.h"

TRegExOptions::TRegExOptions(std::initializer_list<TRegExOption> options) {
  for (TRegExOption option : options) *this << option;
}

TRegExOptions& TRegExOptions::operator<<(TRegExOption option) {
  // Each option sets its own bit, so adding an option twice changes nothing; >> clears the bit.
  bits_ = static_cast<std::uint16_t>(bits_ | Bit(option));
  return *this;
}

TRegExOptions& TRegExOptions::operator>>(TRegExOption option) {
  bits_ = static_cast<std::uint16_t>(bits_ & ~Bit(option));
  return *this;
}

struct TRegEx::Compiled {
  pcre16* code = nullptr;
  pcre16_extra* extra = nullptr;
  ~Compiled() {
    // The study data is freed before the compiled code it was made from.
    if (extra) pcre16_free_study(extra);
    if (code) pcre16_free(code);
  }
};

namespace {

int CompileFlags(TRegExOptions options) {
  int flags = PCRE_UTF16;
  if (options.Contains(roIgnoreCase)) flags |= PCRE_CASELESS;
  if (options.Contains(roMultiLine)) flags |= PCRE_MULTILINE;
  if (options.Contains(roSingleLine)) flags |= PCRE_DOTALL;
  if (options.Contains(roIgnorePatternSpace)) flags |= PCRE_EXTENDED;
  if (options.Contains(roExplicitCapture)) flags |= PCRE_NO_AUTO_CAPTURE;
  return flags;
}

}  // namespace

TRegEx::TRegEx(const UnicodeString& pattern, TRegExOptions options) : options_(options) {
  // PCRE reads the pattern up to its first NUL; a pattern cut short there would match other texts.
  const int nul = static_cast<int>(pattern.View().find(u'\0'));
  // find returns npos when there is no NUL, which becomes -1 when narrowed to int, so only a NUL
  // that is found raises, reported at its 0-based offset.
  if (nul >= 0)
    throw ERegularExpressionError("Error in regular expression at offset " +
                                  UnicodeString(std::to_string(nul)) + ": NUL character in pattern");
  // A shared pointer lets copies of the object share one compiled pattern. It is stored in
  // compiled_ only after every step has succeeded.
  auto compiled = std::make_shared<Compiled>();
  const char* error = nullptr;
  int offset = 0;
  compiled->code = pcre16_compile(reinterpret_cast<PCRE_SPTR16>(pattern.c_str()), CompileFlags(options),
                                  &error, &offset, nullptr);
  if (!compiled->code)
    throw ERegularExpressionError("Error in regular expression at offset " +
                                  UnicodeString(std::to_string(offset)) + ": " +
                                  UnicodeString(error ? error : ""));
  if (options.Contains(roCompiled)) {
    compiled->extra = pcre16_study(compiled->code, 0, &error);
    // pcre16_study may return null without an error when it has nothing to add, so only a set
    // error message counts as failure.
    if (error) throw ERegularExpressionError("Error in regular expression: " + UnicodeString(error));
  }
  compiled_ = std::move(compiled);
}

bool TRegEx::IsMatch(const UnicodeString& input) const {
  // PCRE requires a multiple of three here and uses the last third as workspace. Only the return
  // code is used, and 0, which means the vector was too small, still counts as a match.
  int ovector[30];
  const int flags = options_.Contains(roNotEmpty) ? PCRE_NOTEMPTY : 0;
  const int rc = pcre16_exec(compiled_->code, compiled_->extra, reinterpret_cast<PCRE_SPTR16>(input.c_str()),
                             input.Length(), 0, flags, ovector, 30);
  if (rc >= 0) return true;
  if (rc == PCRE_ERROR_NOMATCH) return false;
  if (rc == PCRE_ERROR_BADUTF16 || rc == PCRE_ERROR_SHORTUTF16)
    throw ERegularExpressionError("Error in regular expression: the text is not valid UTF-16");
  throw ERegularExpressionError("Error in regular expression: matching failed with PCRE error " +
                                UnicodeString(std::to_string(rc)));
}

bool TRegEx::IsMatch(const UnicodeString& input, const UnicodeString& pattern, TRegExOptions options) {
  // The pattern is compiled again on every call of this form.
  return TRegEx(pattern, options).IsMatch(input);
}

UnicodeString TRegEx::Escape(const UnicodeString& text) {
  static constexpr std::u16string_view special = u"\\^$.|?*+()[]{}#- \t\r\n\f\v";
  std::u16string out;
  out.reserve(static_cast<size_t>(text.Length()) * 2);
  for (char16_t c : text.View()) {
    if (c == u'\0') {
      // A NUL is written as a hex escape because the constructor rejects a raw NUL in a pattern.
      out += u"\\x{0}";
      continue;
    }
    if (special.find(c) != std::u16string_view::npos) {
      out += u'\\';
      // Control characters escape by name: a backslash before a raw line break means nothing to PCRE.
      switch (c) {
        case u'\t':
          c = u't';
          break;
        case u'\r':
          c = u'r';
          break;
        case u'\n':
          c = u'n';
          break;
        case u'\f':
          c = u'f';
          break;
        case u'\v':
          // In PCRE, \v matches any vertical whitespace rather than one character, so vertical tab
          // is written by its code, \x{b}.
          out += u"x{b}";
          continue;
        default:
          break;
      }
    }
    out += c;
  }
  return UnicodeString(std::move(out));
}
