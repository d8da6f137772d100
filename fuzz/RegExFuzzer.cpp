// TRegEx patterns: any pattern compiles or raises ERegularExpressionError, matching gives an answer or
// raises it (an engine limit), and Escape turns any text into a pattern that finds that very text.
//
// Input: one byte of option bits, then the pattern and the text in UTF-8, divided by the first zero byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "system/Exception.h"
#include "system/TRegEx.h"

namespace {

TRegExOptions OptionsOf(uint8_t bits) {
  TRegExOptions options;
  const TRegExOption all[] = {roIgnoreCase, roMultiLine,          roExplicitCapture, roCompiled,
                              roSingleLine, roIgnorePatternSpace, roNotEmpty};
  for (int i = 0; i < 7; ++i) {
    if (bits & (1u << i)) options << all[i];
  }
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TRegExOptions options = OptionsOf(data[0]);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t divide = rest.find('\0');
  const UnicodeString pattern = UnicodeString::FromUtf8(rest.substr(0, divide));
  const UnicodeString text =
      divide == std::string_view::npos ? UnicodeString() : UnicodeString::FromUtf8(rest.substr(divide + 1));

  try {
    TRegEx(pattern, options).IsMatch(text);
  } catch (const ERegularExpressionError&) {
  }

  if (text.IsEmpty() && options.Contains(roNotEmpty)) return 0;
  const UnicodeString escaped = TRegEx::Escape(text);
  try {
    if (!TRegEx(escaped, options).IsMatch(text)) Finding("an escaped text does not find itself");
  } catch (const ERegularExpressionError& e) {
    Finding("an escaped text is no pattern: " + e.Message.ToUtf8());
  }
  return 0;
}
