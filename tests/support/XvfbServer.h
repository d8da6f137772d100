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

  // Starts the server and waits until it accepts clients; throws with the server's log on failure. With an
  // authority file, the server admits only clients that present the cookie it writes there first (root's,
  // 0600, one entry for any display), as a desktop's display does.
  void Start(const std::string& logPath, const std::string& authorityFile = {});
  void Stop();
  // ":N"
  const std::string& Display() const { return display_; }
  // The authority file the server was started with; empty when it admits every client.
  const std::string& Authority() const { return authority_; }

 private:
  HostProcess server_;
  std::string display_;
  std::string authority_;
};
