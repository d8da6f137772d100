// The user id that pkexec hands a process with root's rights (PKEXEC_UID), where anyone who starts root's
// process may have set it: a value names a user only as the plain decimal reading of digits alone says, and
// only below (uid_t)-1; a longer number is never cut down to another user's id or to root's.
//
// Input: the value's bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "winapi/HostUser.h"

namespace {

// Digits alone, read without a limit: an id when the number is below 4294967295 ((uid_t)-1).
std::optional<uid_t> PlainReading(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t first = text.find_first_not_of('0');
  if (first == std::string_view::npos) first = text.size();
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::string_view significant = text.substr(first);
  if (significant.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : significant) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  if (value >= 4294967295u) return std::nullopt;
  return static_cast<uid_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<uid_t> parsed = ParseUid(text);
  const std::optional<uid_t> expected = PlainReading(text);
  if (parsed != expected)
    Finding("ParseUid reads " + (parsed ? std::to_string(*parsed) : std::string("no id")) + " where " +
            (expected ? std::to_string(*expected) : std::string("no id")) + " was expected");
  return 0;
}
