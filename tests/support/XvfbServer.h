#pragma once

#include <string>

#include "support/HostProcess.h"

// A private X server (Xvfb) on a display number the server picks itself, so parallel tests never meet.
class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  // Starts the server and waits until it accepts clients; throws with the server's log on failure.
  void Start(const std::string& logPath);
  void Stop();
  // ":N"
  const std::string& Display() const { return display_; }

 private:
  HostProcess server_;
  std::string display_;
};
