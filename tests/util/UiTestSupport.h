#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Environment.h"

extern char** environ;

// A fresh SETUP_ROOT for one test, removed afterwards; the Windows environment is rebuilt on it.
class ScopedSetupRoot {
 public:
  ScopedSetupRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-util-ui-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    const char* previous = getenv("SETUP_ROOT");
    hadPrevious_ = previous != nullptr;
    if (hadPrevious_) previous_ = previous;
    setenv("SETUP_ROOT", root_.c_str(), 1);
    ResetEnvironment();
  }
  ~ScopedSetupRoot() {
    if (hadPrevious_) {
      setenv("SETUP_ROOT", previous_.c_str(), 1);
    } else {
      unsetenv("SETUP_ROOT");
    }
    ResetEnvironment();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScopedSetupRoot(const ScopedSetupRoot&) = delete;
  ScopedSetupRoot& operator=(const ScopedSetupRoot&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path DriveC() const { return root_ / "drive_c"; }

 private:
  std::filesystem::path root_;
  std::string previous_;
  bool hadPrevious_ = false;
};

// Runs a host program to its end; returns what it wrote to stdout and stderr, its exit code in *code.
inline std::string RunToEnd(std::vector<std::string> args, int* code) {
  char path[] = "/tmp/kv-util-run-XXXXXX";
  const int fd = mkstemp(path);
  close(fd);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, path, O_WRONLY | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  *code = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(path);
  std::string out((std::istreambuf_iterator<char>(in)), {});
  unlink(path);
  return out;
}

// The lines of a file that a started program writes whole; empty when it did not appear in time.
inline std::vector<std::string> WaitForLines(const std::filesystem::path& file,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
