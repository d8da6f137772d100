/*
 * Starts host programs from an argument vector in one of two ways: posix_spawn with the caller's
 * rights, or, when another user is asked for, a fork in which the child takes that user's groups,
 * gid and uid before execve. Either way a detached thread reaps the child and hands its wait
 * status to a shared future, which StartedProgram::WaitExit reads as often as it is asked. It also
 * decides which files count as host programs and gives them the run bit.
 */
#include "winapi/Process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "winapi/DisplayCookie.h"
#include "winapi/ElevatedRun.h"
#include "winapi/HostUser.h"

extern char** environ;

bool IsHostProgramName(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  // OR with 0x20 lowers an ASCII capital, so 'E' (0x45) becomes 'e' (0x65); "setup.EXE" matches,
  // and so does "a.eXe", while "a.exe.bak" does not, because its extension is ".bak".
  return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'e' && (ext[2] | 0x20) == 'x' &&
         (ext[3] | 0x20) == 'e';
}

int MakeExecutable(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  // Masking with 07777 keeps the setuid, setgid and sticky bits along with the permissions, so
  // fchmod drops none of them. For example, 0640 becomes 0750.
  mode_t mode = st.st_mode & 07777;
  if (mode & S_IRUSR) mode |= S_IXUSR;
  if (mode & S_IRGRP) mode |= S_IXGRP;
  if (mode & S_IROTH) mode |= S_IXOTH;
  return fchmod(fd, mode) == 0 ? 0 : errno;
}

void MarkExecutableIfExe(const std::filesystem::path& file) {
  if (!IsHostProgramName(file)) return;
  // With O_NOFOLLOW a symbolic link at that name makes open fail, so the run bit is never put on
  // the file a link leads to. Any failure leaves the file as it was.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  MakeExecutable(fd);
  close(fd);
}

std::optional<int> StartedProgram::WaitExit(std::chrono::milliseconds timeout) const {
  // A default StartedProgram holds no future and gives nullopt. A shared_future can be read again
  // and again, so each later call returns the same status.
  if (!status_.valid() || status_.wait_for(timeout) != std::future_status::ready) return std::nullopt;
  return status_.get();
}

namespace {

std::shared_future<int> Reap(pid_t pid) {
  // The promise is shared with the waiter thread, so it outlives this call. waitpid is retried
  // after EINTR, and any other failure publishes -1 as the status.
  auto promise = std::make_shared<std::promise<int>>();
  std::shared_future<int> future = promise->get_future().share();
  std::thread([pid, promise] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
    promise->set_value(status);
  }).detach();
  return future;
}

std::vector<char*> Pointers(std::vector<std::string>& items) {
  // The pointers point into the strings of items, so items must stay alive and unchanged until
  // exec or spawn has used them. The trailing nullptr ends the array, as execve requires.
  std::vector<char*> result;
  result.reserve(items.size() + 1);
  for (std::string& s : items) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// Everything the child needs is prepared before fork: between fork and exec only async-signal-safe calls
// run (the caller may have other threads).
int StartAsUser(const HostProgram& program, uid_t uid, pid_t* pid) {
  // Everything taken from the user record is read here, before fork, so the child only uses values
  // it already holds.
  const std::shared_ptr<const HostUser> user = FindHostUser(uid);
  if (user == nullptr) return ESRCH;
  const gid_t gid = user->gid;
  const std::string& name = user->name;
  const std::string& home = user->home;
  const std::vector<gid_t>& groups = user->groups;

  std::vector<std::string> env;
  if (program.environment.empty()) {
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  } else {
    env = program.environment;
  }
  // These entries are dropped and then set anew, so the child sees exactly one of each. Without
  // PKEXEC_UID, the child's MachineUserName goes by its own uid.
  std::erase_if(env, [](const std::string& e) {
    return e.starts_with("HOME=") || e.starts_with("USER=") || e.starts_with("LOGNAME=") ||
           e.starts_with("PKEXEC_UID=");
  });
  env.push_back("HOME=" + home);
  env.push_back("USER=" + name);
  env.push_back("LOGNAME=" + name);
  GiveBackUsersEnvironment(uid, &env);

  std::vector<std::string> args = program.argv;
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  std::string path = program.argv[0];
  const std::string dir = program.workingDir.string();
  // A relative path that contains a slash is resolved by execve after chdir, so it is taken
  // against the working folder.
  if (path.find('/') == std::string::npos) return ENOENT;  // no PATH search on this path

  int report[2];
  // Because the pipe is close-on-exec, a successful execve closes the child's write end and the
  // parent reads 0 bytes. A failure writes the errno before the child exits.
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  if (child == 0) {
    sigset_t none;
    sigemptyset(&none);
    // fork copies the calling thread's signal mask, so it is cleared here and the program starts
    // with no signal blocked.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int error = 0;
    // setgroups and setgid must come before setuid, because once setuid has given up root's rights
    // they would fail.
    if ((program.newSession && setsid() < 0) || setgroups(groups.size(), groups.data()) != 0 ||
        setgid(gid) != 0 || setuid(uid) != 0) {
      error = errno;
    } else if (!dir.empty() && chdir(dir.c_str()) != 0) {
      error = errno;
    } else {
      if (program.inheritFd >= 0) fcntl(program.inheritFd, F_SETFD, 0);
      execve(path.c_str(), argv.data(), envp.data());
      error = errno;
    }
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  ssize_t n;
  while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  // A whole int means the child failed before exec or at exec; for a missing program execve gives
  // ENOENT. The child is reaped here, and no pid is handed out.
  if (n == static_cast<ssize_t>(sizeof error)) {
    int status;
    waitpid(child, &status, 0);
    return error;
  }
  *pid = child;
  return 0;
}

int Spawn(const HostProgram& program, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // SIGPIPE and SIGCHLD go back to their default action in the child, so a caller that ignores
  // them does not pass that on.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(
      &attr, (program.newSession ? POSIX_SPAWN_SETSID : 0) | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The chdir runs in the child before exec, and the spawn fails if it cannot be done.
  if (!program.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, program.workingDir.c_str());
  // dup2 onto itself clears close-on-exec in the child only.
  if (program.inheritFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, program.inheritFd, program.inheritFd);
  // XAUTHORITY names the display's cookie by this process's descriptor, which the program gets too.
  if (const int cookie = DisplayCookieFd(); cookie >= 0)
    posix_spawn_file_actions_adddup2(&actions, cookie, cookie);

  std::vector<std::string> args = program.argv;
  std::vector<std::string> env = program.environment;
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  // When no environment is given, the program gets the caller's current environ and the empty copy
  // is not used.
  char** envArg = program.environment.empty() ? environ : envp.data();
  const bool search = program.argv[0].find('/') == std::string::npos;
  // posix_spawnp searches PATH for a name without a slash. Both calls return the error number
  // itself rather than setting errno.
  const int error = search ? posix_spawnp(pid, argv[0], &actions, &attr, argv.data(), envArg)
                           : posix_spawn(pid, argv[0], &actions, &attr, argv.data(), envArg);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return error;
}

}  // namespace

int StartHostProgram(const HostProgram& program, StartedProgram* started) {
  if (program.argv.empty() || program.argv[0].empty()) return ENOENT;
  // Both checks run before any child exists, so a missing program name or working folder gives its
  // errno without starting anything.
  if (!program.workingDir.empty() && !std::filesystem::is_directory(program.workingDir)) return ENOTDIR;
  pid_t pid = -1;
  const int error = program.runAsUser ? StartAsUser(program, *program.runAsUser, &pid) : Spawn(program, &pid);
  if (error != 0) return error;
  // started is filled only when the start succeeded.
  started->pid_ = pid;
  started->status_ = Reap(pid);
  return 0;
}
