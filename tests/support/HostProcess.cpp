/*
 * Starts, watches and ends helper processes for tests. Spawn starts a program as the leader of its
 * own process group, with default signal handling, stdin on /dev/null and output optionally
 * appended to a file. HostProcess keeps the pid and, once reaped, the wait status, so WaitExit and
 * Stop may be called repeatedly and the destructor reaps. RunInChild and ReadPipe instead fork a
 * body in this process and read its result from a pipe under a deadline.
 */
#include "support/HostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/HostFiles.h"

namespace {

// The pointers point into texts, which must outlive the result and stay unresized; the trailing
// nullptr ends the array as exec requires.
std::vector<char*> CStrings(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& outPath,
            int keepFd) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // Group 0 makes the child lead a new group whose id is its pid, the group kill(-pid_) in Stop
  // reaches.
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  // An empty mask and default handlers undo what the test process blocked or ignored, so SIGTERM
  // reaches the child.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!outPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // A dup2 of a descriptor onto itself clears its close-on-exec flag in the child, so it survives
  // the exec.
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> vars = CStrings(env);
  pid_t pid = -1;
  // posix_spawnp reports failure through its return value, not errno, hence strerror(error).
  const int error = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), vars.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  return pid;
}

}  // namespace

HostProcess::~HostProcess() {
  Stop();
}

void HostProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                        const std::string& logPath, int keepFd) {
  // Clearing the status keeps WaitExit from returning the previous process's result.
  Stop();
  status_.reset();
  pid_ = Spawn(argv, env, logPath, keepFd);
}

void HostProcess::Adopt(pid_t pid) {
  Stop();
  status_.reset();
  pid_ = pid;
}

std::optional<int> HostProcess::WaitExit(std::chrono::milliseconds timeout) {
  // A reaped pid cannot be waited for twice, so the stored status is returned again.
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = status;
      return status_;
    }
    if (r < 0 && errno != EINTR) return std::nullopt;  // not (or no longer) our child
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void HostProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0 || status_) return;
  if (grace.count() > 0) {
    // An adopted process need not lead a group, so kill(-pid_) can fail; the direct kill still
    // reaches it.
    kill(-pid_, SIGTERM);
    kill(pid_, SIGTERM);
    // With the default zero grace this step is skipped and SIGKILL follows at once.
    if (WaitExit(grace)) return;
  }
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  WaitExit(std::chrono::seconds(10));
}

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         std::chrono::milliseconds timeout) {
  // mkstemp replaces the six X's and creates the file, so concurrent runs get separate output
  // files.
  char path[] = "/tmp/kv-run-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("cannot create a temporary file");
  close(fd);
  CommandResult result;
  {
    // Leaving this scope kills and reaps an overrunning child before the file is read.
    HostProcess process;
    process.Start(argv, env, path);
    const std::optional<int> status = process.WaitExit(timeout);
    if (status && WIFEXITED(*status)) result.exitCode = WEXITSTATUS(*status);
  }
  result.output = ReadHostText(path);
  unlink(path);
  return result;
}

std::vector<std::string> AsUser(uid_t uid, gid_t gid, const std::vector<std::string>& argv,
                                const std::filesystem::path& folder) {
  // For uid 1000, gid 1000, {"sleep","600"} and folder /m: setpriv --reuid=1000 --regid=1000
  // --clear-groups /usr/bin/env --chdir=/m sleep 600.
  std::vector<std::string> all = {"setpriv", "--reuid=" + std::to_string(uid),
                                  "--regid=" + std::to_string(gid), "--clear-groups", "/usr/bin/env"};
  if (!folder.empty()) all.push_back("--chdir=" + folder.string());
  all.insert(all.end(), argv.begin(), argv.end());
  return all;
}

void StartWaitingIn(HostProcess& process, uid_t uid, gid_t gid, const std::filesystem::path& folder) {
  process.Start(AsUser(uid, gid, {"sleep", "600"}, folder), {"PATH=/usr/bin:/bin"});
  // The pid stays the same through the execs; its cwd link reaches folder only after env has
  // changed into it.
  const std::string cwd = "/proc/" + std::to_string(process.Pid()) + "/cwd";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    if (std::filesystem::read_symlink(cwd, ec) == folder) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  process.Stop();
  throw std::runtime_error("no process of the user " + std::to_string(uid) + " came to wait in " +
                           folder.string());
}

ChildReport RunInChild(const std::function<std::string()>& body, std::chrono::milliseconds limit) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2: " + std::string(std::strerror(errno)));
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
  if (pid == 0) {
    close(fds[0]);
    const std::string text = body();
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) _exit(1);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  // Without this close the read never sees end of file and always runs to the limit.
  close(fds[1]);
  ChildReport report;
  // The limit counts from before the fork.
  const auto forked = std::chrono::steady_clock::now() - start;
  std::optional<std::string> text =
      ReadPipe(fds[0], limit - std::chrono::duration_cast<std::chrono::milliseconds>(forked), false);
  report.took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  close(fds[0]);
  // Killing an overdue child lets the blocking waitpid below return.
  if (!text) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Text counts only with exit code 0; a failed write exits 1 and a killed child has no exit code.
  if (text && WIFEXITED(status) && WEXITSTATUS(status) == 0) report.text = std::move(text);
  return report;
}

std::string DescribeWaitStatus(const std::optional<int>& status) {
  if (!status) return "still running";
  if (WIFEXITED(*status)) return "exit code " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return "signal " + std::to_string(WTERMSIG(*status));
  return "wait status " + std::to_string(*status);
}

std::optional<std::string> ReadPipe(int fd, std::chrono::milliseconds timeout, bool toLineEnd) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!toLineEnd || text.empty() || text.back() != '\n') {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    // The remaining time is recomputed on each pass, so all the polls together stay within the
    // timeout.
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // End of file returns the text only when no line break is awaited; otherwise it is a failure.
    if (n == 0 && !toLineEnd) return text;
    if (n <= 0) return std::nullopt;
    text.append(buffer, static_cast<size_t>(n));
  }
  text.pop_back();
  return text;
}
