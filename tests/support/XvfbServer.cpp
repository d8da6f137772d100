#include "support/XvfbServer.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "support/HostFiles.h"

XvfbServer::~XvfbServer() {
  Stop();
}

void XvfbServer::Start(const std::string& logPath) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot create a pipe for Xvfb");
  // Xvfb writes the display number it took to this descriptor once it is ready for clients.
  const std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1280x1024x24",
                                         "-nolisten", "tcp",        "-noreset"};
  try {
    server_.Start(argv, {"PATH=/usr/local/bin:/usr/bin:/bin"}, logPath, fds[1]);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  close(fds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (number.empty() || number.back() != '\n') {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    server_.Stop();
    throw std::runtime_error("Xvfb did not report a display within 20 s; its log:\n" + ReadHostText(logPath));
  }
  number.pop_back();
  display_ = ":" + number;
}

void XvfbServer::Stop() {
  server_.Stop(std::chrono::seconds(3));
  display_.clear();
}
