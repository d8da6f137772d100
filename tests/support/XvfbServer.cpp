#include "support/XvfbServer.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "support/HostFiles.h"

namespace {

void Put16(std::string* out, std::size_t value) {
  out->push_back(static_cast<char>((value >> 8) & 0xFF));
  out->push_back(static_cast<char>(value & 0xFF));
}

// One MIT-MAGIC-COOKIE-1 entry of the family "wild" with no address and no display number, which the X
// libraries match with any display of any host: fields of a 16-bit big-endian length and their bytes.
void WriteAuthority(const std::string& file) {
  std::random_device random;
  std::string cookie;
  for (int i = 0; i < 16; ++i) cookie.push_back(static_cast<char>(random() & 0xFF));
  std::string entry;
  Put16(&entry, 0xFFFF);
  for (const std::string& field : {std::string(), std::string(), std::string("MIT-MAGIC-COOKIE-1"), cookie}) {
    Put16(&entry, field.size());
    entry += field;
  }
  WriteHostText(file, entry);
  std::filesystem::permissions(file,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace

XvfbServer::~XvfbServer() {
  Stop();
}

void XvfbServer::Start(const std::string& logPath, const std::string& authorityFile) {
  // Xvfb writes the display number it took to the pipe once it is ready for clients.
  std::vector<std::string> argv = {"Xvfb", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"};
  if (!authorityFile.empty()) {
    WriteAuthority(authorityFile);
    argv.insert(argv.end(), {"-auth", authorityFile});
  }
  authority_ = authorityFile;
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot create a pipe for Xvfb");
  argv.insert(argv.end(), {"-displayfd", std::to_string(fds[1])});
  try {
    server_.Start(argv, {"PATH=/usr/local/bin:/usr/bin:/bin"}, logPath, fds[1]);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  close(fds[1]);
  const std::optional<std::string> number = ReadPipe(fds[0], std::chrono::seconds(20), true);
  close(fds[0]);
  if (!number) {
    server_.Stop();
    throw std::runtime_error("Xvfb did not report a display within 20 s; its log:\n" + ReadHostText(logPath));
  }
  display_ = ":" + *number;
}

void XvfbServer::Stop() {
  server_.Stop(std::chrono::seconds(3));
  display_.clear();
}
