#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

// Host programs: started from an argument vector, never through a shell.

// A file named *.exe (without regard to case) is a host program on this machine.
bool IsHostProgramName(const std::filesystem::path& file);
// Adds the run bit wherever the file has the read bit. Returns 0 or errno.
int MakeExecutable(int fd);
// The rule for every writer of files: a file named *.exe gets the run bit. Errors are ignored, as the
// file itself was written.
void MarkExecutableIfExe(const std::filesystem::path& file);

struct HostProgram {
  // argv[0] is the program; without a slash it is looked up in PATH.
  std::vector<std::string> argv;
  // Empty: the caller's working folder.
  std::filesystem::path workingDir;
  // NAME=value entries; empty: the caller's environment.
  std::vector<std::string> environment;
  // Start as this user (its groups, HOME, USER, LOGNAME) instead of the caller's.
  std::optional<uid_t> runAsUser;
  // A descriptor the program inherits across exec (all others stay close-on-exec); -1 for none.
  int inheritFd = -1;
  // Started in a session of its own, apart from the caller's terminal; otherwise it keeps the caller's
  // session and controlling terminal (a program that may have to ask there).
  bool newSession = true;
};

// A program started, by default in a session of its own. It is never waited for by the caller; a background
// waiter collects its exit so no zombie is left, and its status can be asked for.
class StartedProgram {
 public:
  pid_t Pid() const { return pid_; }
  // The wait status (as waitpid gives it) if the program ended within timeout, else nullopt.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout) const;

 private:
  friend int StartHostProgram(const HostProgram&, StartedProgram*);
  pid_t pid_ = -1;
  std::shared_future<int> status_;
};

// Returns 0 and fills started, or the errno of why the program could not be started (a missing program
// or working folder, no permission, not an executable format).
int StartHostProgram(const HostProgram& program, StartedProgram* started);
