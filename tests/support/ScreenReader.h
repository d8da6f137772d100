#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HostProcess.h"

// What a screen reader learns of the programs of a private desktop session: the texts their windows show,
// which no key press copies (a box's message is a label). The reader runs a private session bus with the
// assistive-technology bus launcher on it; a Qt program started with Variable() in its environment finds
// the accessibility bus there and publishes its windows' controls on it, where the reader asks for them.
class ScreenReader {
 public:
  // Starts the buses; their sockets and the launcher's home lie below folder, which is made when missing.
  // Throws std::runtime_error when either bus does not come up.
  explicit ScreenReader(const std::filesystem::path& folder);
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  // "DBUS_SESSION_BUS_ADDRESS=...", for the environment of a program the reader should see.
  std::string Variable() const;

  // The texts of the labels in the top-level window titled title of the process pid, in their order in
  // the window. Waits until the process shows that window with at least one label; throws
  // std::runtime_error saying what the process showed when it does not within the timeout.
  std::vector<std::string> LabelTexts(pid_t pid, const std::string& title,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;

 private:
  std::filesystem::path folder_;
  std::string sessionAddress_;
  std::string a11yAddress_;
  std::string sessionName_;  // the names of this reader's own connections
  std::string a11yName_;
  HostProcess sessionBus_;
  HostProcess launcher_;
};
