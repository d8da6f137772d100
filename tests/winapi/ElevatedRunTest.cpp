#include "winapi/ElevatedRun.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/HostProcess.h"

extern char** environ;

namespace {

struct PreparedRun {
  std::string message;
  std::vector<std::string> environment;  // sorted
  std::vector<std::string> givenBack;    // of a program started as the user 65534, sorted
};

std::vector<std::string> SortedEntries(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string JoinedEntries(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& e : entries) text += e + '\x1f';
  return text;
}

// The preparation is taken once per process: each case runs in a child with exactly this environment.
PreparedRun Prepare(const std::vector<std::string>& environment) {
  const ChildReport child = RunInChild(
      [&] {
        clearenv();
        for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
        const std::string message = PrepareElevatedRun();
        std::vector<std::string> now;
        for (char** e = environ; *e != nullptr; ++e) now.emplace_back(*e);
        std::vector<std::string> givenBack = now;
        GiveBackUsersEnvironment(65534, &givenBack);
        return message + '\x1e' + JoinedEntries(now) + '\x1e' + JoinedEntries(givenBack);
      },
      std::chrono::seconds(10));
  if (!child.text) throw std::runtime_error("the preparation did not end");
  const std::vector<std::string> parts = SplitAt(*child.text, '\x1e');
  if (parts.size() != 3) throw std::runtime_error("a cut report");
  const auto entries = [](const std::string& text) {
    std::vector<std::string> list = SplitAt(text, '\x1f');
    list.pop_back();
    return SortedEntries(list);
  };
  return {parts[0], entries(parts[1]), entries(parts[2])};
}

}  // namespace

// Under pkexec the environment is what the user who asked relayed: no language value that is a path, no
// Wayland socket, no cursor theme folder and no session bus reach root, and a program started as that user
// gets the user's own values back. Root started directly keeps what its administrator set, but for a bus
// that no one named.
TEST(ElevatedRun, RootTakesFromTheAskingUsersEnvironmentNoPathSocketOrBus) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the preparation is root's";
  const std::vector<std::string> askersOwn = {
      "DISPLAY=:7",
      "LANG=../../../../home/ana/x",
      "LANGUAGE=/home/ana/x",
      "LC_MESSAGES=de_DE/../x",
      "LC_TIME=de_DE.UTF-8",
      "QT_QPA_PLATFORM=wayland",
      "WAYLAND_DISPLAY=/run/user/1000/wayland-0",
      "WAYLAND_SOCKET=3",
  };
  const auto with = [](std::vector<std::string> entries, const std::vector<std::string>& more) {
    entries.insert(entries.end(), more.begin(), more.end());
    return SortedEntries(entries);
  };
  const std::vector<std::string> administrators = {"LANG=/usr/local/share/locale/x",
                                                   "QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0"};
  const struct {
    const char* what;
    std::vector<std::string> environment;
    std::vector<std::string> after;
    std::vector<std::string> givenBack;
  } cases[] = {
      {"a user who asked", with(askersOwn, {"PKEXEC_UID=65534"}),
       SortedEntries({"DBUS_SESSION_BUS_ADDRESS=disabled:", "DISPLAY=:7", "LC_TIME=de_DE.UTF-8",
                      "PKEXEC_UID=65534", "QT_QPA_PLATFORM=xcb", "XAUTHORITY=/dev/null",
                      "XCURSOR_PATH=/dev/null"}),
       with(askersOwn, {"PKEXEC_UID=65534"})},
      // Nobody can be acted as, and nothing is taken as root's own choice either.
      {"a value that names no user", with(askersOwn, {"PKEXEC_UID=4294967296"}),
       SortedEntries({"DBUS_SESSION_BUS_ADDRESS=disabled:", "DISPLAY=:7", "LC_TIME=de_DE.UTF-8",
                      "PKEXEC_UID=4294967296", "QT_QPA_PLATFORM=xcb", "XAUTHORITY=/dev/null",
                      "XCURSOR_PATH=/dev/null"}),
       SortedEntries({"DBUS_SESSION_BUS_ADDRESS=disabled:", "DISPLAY=:7", "LC_TIME=de_DE.UTF-8",
                      "PKEXEC_UID=4294967296", "QT_QPA_PLATFORM=xcb", "XAUTHORITY=/dev/null",
                      "XCURSOR_PATH=/dev/null"})},
      {"root started directly", administrators, with(administrators, {"DBUS_SESSION_BUS_ADDRESS=disabled:"}),
       with(administrators, {"DBUS_SESSION_BUS_ADDRESS=disabled:"})},
      {"root asked by root, with an empty bus address",
       with(administrators, {"PKEXEC_UID=0", "DBUS_SESSION_BUS_ADDRESS="}),
       with(administrators, {"PKEXEC_UID=0", "DBUS_SESSION_BUS_ADDRESS=disabled:"}),
       with(administrators, {"PKEXEC_UID=0", "DBUS_SESSION_BUS_ADDRESS=disabled:"})},
      {"an administrator's own bus",
       {"DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/0/bus"},
       {"DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/0/bus"},
       {"DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/0/bus"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PreparedRun seen = Prepare(c.environment);
    EXPECT_EQ(seen.message, "");
    EXPECT_EQ(seen.environment, c.after);
    EXPECT_EQ(seen.givenBack, c.givenBack);
  }
}
