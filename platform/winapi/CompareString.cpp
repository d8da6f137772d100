#include "winapi/CompareString.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "winapi/WinError.h"

extern char** environ;

namespace {

// The locale name of the user's collation, without encoding or modifier: "de_DE.UTF-8@euro" is "de_DE".
std::string UserCollationLocale() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    value = std::getenv(name);
    if (value && *value) break;
    value = nullptr;
  }
  std::string locale = value ? value : "";
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
  return locale;
}

std::unique_ptr<icu::Collator> MakeCollator(const icu::Locale& locale, bool ignoreCase) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || !collator) return nullptr;
  collator->setAttribute(UCOL_STRENGTH, ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY, status);
  collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
  collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
  collator->setAttribute(UCOL_CASE_FIRST, UCOL_OFF, status);
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

// Collators live for the whole process, one per locale and case mode.
const icu::Collator* CollatorFor(const std::string& localeName, bool ignoreCase) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, bool>, std::unique_ptr<icu::Collator>> collators;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = collators[{localeName, ignoreCase}];
  // A locale no collator can be made for (a name that is a path, say) compares as the root locale does,
  // so that an argument is still told apart.
  if (!slot) slot = MakeCollator(icu::Locale::createFromName(localeName.c_str()), ignoreCase);
  if (!slot) slot = MakeCollator(icu::Locale::getRoot(), ignoreCase);
  return slot.get();
}

// Reading three variables on every comparison would cost more than the comparison itself, so each thread
// remembers the collator it used last together with a fingerprint of the environment block: the block,
// its length, its last entry and the entries of the locale variables. setenv and unsetenv change at
// least one of these (a changed value is a new entry; an added or removed name changes the length or
// the last entry), so a test that switches LANG gets the new locale's collator.
struct EnvironmentFingerprint {
  char** block = nullptr;
  size_t length = 0;
  const char* last = nullptr;
  const char* localeEntries[3] = {nullptr, nullptr, nullptr};
  size_t localeIndex[3] = {0, 0, 0};
  int localeCount = 0;

  bool StillHolds() const {
    char** env = environ;
    if (env != block || !env) return false;
    if (env[length] != nullptr) return false;
    if (length > 0 && env[length - 1] != last) return false;
    for (int i = 0; i < localeCount; ++i) {
      if (env[localeIndex[i]] != localeEntries[i]) return false;
    }
    return true;
  }

  static EnvironmentFingerprint Take() {
    EnvironmentFingerprint print;
    print.block = environ;
    if (!print.block) return print;
    for (char** entry = print.block; *entry; ++entry) {
      const char* text = *entry;
      if (std::strncmp(text, "LC_ALL=", 7) == 0 || std::strncmp(text, "LC_COLLATE=", 11) == 0 ||
          std::strncmp(text, "LANG=", 5) == 0) {
        if (print.localeCount < 3) {
          print.localeEntries[print.localeCount] = text;
          print.localeIndex[print.localeCount] = static_cast<size_t>(entry - print.block);
          ++print.localeCount;
        }
      }
      ++print.length;
    }
    print.last = print.length > 0 ? print.block[print.length - 1] : nullptr;
    return print;
  }
};

const icu::Collator* UserCollator(bool ignoreCase) {
  struct Cache {
    EnvironmentFingerprint fingerprint;
    const icu::Collator* collator = nullptr;
    bool valid = false;
  };
  thread_local Cache caches[2];
  Cache& cache = caches[ignoreCase ? 1 : 0];
  if (cache.valid && cache.fingerprint.StillHolds()) return cache.collator;
  cache.fingerprint = EnvironmentFingerprint::Take();
  cache.collator = CollatorFor(UserCollationLocale(), ignoreCase);
  cache.valid = true;
  return cache.collator;
}

}  // namespace

int CompareStringW(LCID locale, DWORD flags, LPCWSTR string1, int count1, LPCWSTR string2, int count2) {
  if (locale != LOCALE_USER_DEFAULT && locale != LOCALE_SYSTEM_DEFAULT)
    throw NotBuiltError("CompareStringW: locale " + std::to_string(locale));
  if ((flags & ~(NORM_IGNORECASE | SORT_STRINGSORT)) != 0)
    throw NotBuiltError("CompareStringW: flags " + std::to_string(flags));
  if (!string1 || !string2 || count1 < -1 || count2 < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const icu::Collator* collator = UserCollator((flags & NORM_IGNORECASE) != 0);
  if (collator == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = collator->compare(string1, count1, string2, count2, status);
  if (U_FAILURE(status)) return 0;
  switch (result) {
    case UCOL_LESS:
      return CSTR_LESS_THAN;
    case UCOL_EQUAL:
      return CSTR_EQUAL;
    default:
      return CSTR_GREATER_THAN;
  }
}
