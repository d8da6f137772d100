#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A host program started from an argument vector, in a process group of its own so that it and whatever
// it starts in that group can be ended together.
class HostProcess {
 public:
  HostProcess() = default;
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;
  ~HostProcess();

  // Starts argv[0] (searched in PATH when it has no slash) with exactly the variables of env. Its output
  // goes to logPath (appended) when given. keepFd stays open in the child under its own number.
  void Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& logPath = {}, int keepFd = -1);
  // Takes over a process that became this process's child (an orphan handed to the subreaper).
  void Adopt(pid_t pid);

  pid_t Pid() const { return pid_; }
  // The wait status once the process has ended and was reaped, within the timeout; nothing otherwise.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  // SIGTERM to the group, then SIGKILL after the grace time; reaps the process.
  void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(0));

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct CommandResult {
  int exitCode = -1;   // -1 when the program could not run, ended by a signal or ran out of time
  std::string output;  // stdout and stderr together
};

// Runs a short helper program to its end, killing it after the timeout.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

// What the writer of a pipe sends within the timeout: through the first line break when toLineEnd is set
// (the break left out), else all it sends until it closes its end. Nothing when that did not come in time,
// or the pipe ended or failed first.
std::optional<std::string> ReadPipe(int fd, std::chrono::milliseconds timeout, bool toLineEnd);

// argv run as this user and group with no supplementary groups, in folder when one is given (entered with
// the user's rights). setpriv gives itself root's capabilities back after it changed the ids and drops them
// only in its exec, which therefore opens the program with root's rights; env's exec, the next one, is the
// user's alone.
std::vector<std::string> AsUser(uid_t uid, gid_t gid, const std::vector<std::string>& argv,
                                const std::filesystem::path& folder = {});

// Starts a process of this user that waits in folder until stopped, so that /proc/<pid>/cwd leads there;
// returns once it is there. Throws std::runtime_error when it does not get there.
void StartWaitingIn(HostProcess& process, uid_t uid, gid_t gid, const std::filesystem::path& folder);

// What a forked child's body returned, for what a process does only once or to its own environment.
struct ChildReport {
  std::optional<std::string> text;   // nothing when the child did not end well within the time allowed
  std::chrono::milliseconds took{};  // from the fork to the report or the limit
};
// The child is killed when it has not reported within the limit. Between the fork and the body's end it
// may only use what is safe in a child of a process with threads, as a test's body is.
ChildReport RunInChild(const std::function<std::string()>& body, std::chrono::milliseconds limit);

// A wait status as a text for failure messages ("exit code 0", "signal 9").
std::string DescribeWaitStatus(const std::optional<int>& status);
