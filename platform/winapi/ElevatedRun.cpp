#include "winapi/ElevatedRun.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "winapi/DisplayCookie.h"
#include "winapi/HostUser.h"

extern char** environ;

namespace {

// An address of no transport: the bus library refuses it at once, where an unset address would make it
// run dbus-launch for root.
constexpr const char* kNoBus = "disabled:";

// The cursor library joins a theme's name, "../" and all, to each folder of its search path. Below a
// device no folder can lie, so no name reaches a file.
constexpr const char* kNoCursorFolder = "/dev/null";

struct Prepared {
  bool done = false;
  std::optional<uid_t> asker;
  // Each variable changed, with the value it had, in the order changed.
  std::vector<std::pair<std::string, std::optional<std::string>>> originals;
};

Prepared& State() {
  static Prepared prepared;
  return prepared;
}

void Remember(Prepared& prepared, const std::string& name) {
  for (const auto& [known, value] : prepared.originals) {
    if (known == name) return;
  }
  const char* value = std::getenv(name.c_str());
  prepared.originals.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

void Set(Prepared& prepared, const std::string& name, const char* value) {
  Remember(prepared, name);
  ::setenv(name.c_str(), value, 1);
}

void Unset(Prepared& prepared, const std::string& name) {
  if (std::getenv(name.c_str()) == nullptr) return;
  Remember(prepared, name);
  ::unsetenv(name.c_str());
}

bool IsLanguageVariable(std::string_view name) {
  return name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_");
}

// The language variables whose values name no locale; collected first, as unsetenv changes the block.
std::vector<std::string> PathLikeLanguageVariables() {
  std::vector<std::string> names;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    if (IsLanguageVariable(entry.substr(0, equals)) && !NamesLocale(entry.substr(equals + 1)))
      names.emplace_back(entry.substr(0, equals));
  }
  return names;
}

}  // namespace

bool NamesLocale(std::string_view value) {
  return value.find('/') == std::string_view::npos && value.find("..") == std::string_view::npos;
}

std::string PrepareElevatedRun() {
  Prepared& prepared = State();
  if (prepared.done) return {};
  prepared.done = true;
  if (::geteuid() != 0) return {};
  const bool asked = ElevatedForAnotherUser();
  if (asked) {
    prepared.asker = ElevatingUser();
    // First, before anything reads them.
    for (const std::string& name : PathLikeLanguageVariables()) Unset(prepared, name);
  }
  if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus == nullptr || *bus == '\0')
    Set(prepared, "DBUS_SESSION_BUS_ADDRESS", kNoBus);
  if (!asked) return {};
  Set(prepared, "QT_QPA_PLATFORM", "xcb");
  Unset(prepared, "WAYLAND_DISPLAY");
  Unset(prepared, "WAYLAND_SOCKET");
  Set(prepared, "XCURSOR_PATH", kNoCursorFolder);
  return TakeDisplayCookie();
}

void GiveBackUsersEnvironment(uid_t uid, std::vector<std::string>* environment) {
  GiveBackDisplayCookie(uid, environment);
  const Prepared& prepared = State();
  if (prepared.asker != uid) return;
  for (const auto& [name, value] : prepared.originals) {
    const std::string entry = name + "=";
    std::erase_if(*environment, [&](const std::string& e) { return e.starts_with(entry); });
    if (value) environment->push_back(entry + *value);
  }
}
