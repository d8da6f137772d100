#include "winapi/ShellExecute.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "winapi/DriveMap.h"
#include "winapi/ElevatedRun.h"
#include "winapi/HostUser.h"
#include "winapi/Process.h"
#include "winapi/ProcessEnv.h"
#include "winapi/RootMachine.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kDone = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;

HINSTANCE Result(int value) {
  return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(value));
}

bool IsUrl(std::u16string_view text) {
  const std::u16string lower = LowerAscii(text);
  return lower.starts_with(u"http:") || lower.starts_with(u"https:") || lower.starts_with(u"mailto:");
}

std::string FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return name;
}

int XdgOpen(const std::string& target) {
  HostProgram program;
  program.runAsUser = ElevatingUser();
  program.argv = {program.runAsUser ? FindInPath("xdg-open") : std::string("xdg-open"), target};
  StartedProgram started;
  const int error = StartHostProgram(program, &started);
  if (error == ENOENT) return kNoAssociation;
  if (error != 0) return ShellExecuteErrorFromErrno(error);
  // xdg-open answers quickly when it hands the target to a desktop; some handlers keep it running, and a
  // program still running after a while has been started.
  const std::optional<int> status = started.WaitExit(std::chrono::seconds(5));
  if (!status || (WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) return kDone;
  if (WIFEXITED(*status) && WEXITSTATUS(*status) == 2) return kFileNotFound;
  return kNoAssociation;
}

// The working folder: the one given, or the program's folder. 0 or a failure value.
int WorkingFolder(LPCWSTR directory, const fs::path& program, fs::path* folder) {
  if (directory == nullptr || *directory == 0) {
    *folder = program.parent_path();
    return 0;
  }
  const auto host = HostPathOf(directory);
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) return kPathNotFound;
  *folder = *host;
  return 0;
}

std::vector<std::string> Arguments(LPCWSTR parameters) {
  std::vector<std::string> args;
  if (parameters == nullptr) return args;
  for (const std::u16string& a : SplitCommandLine(parameters)) args.push_back(Utf16ToUtf8(a));
  return args;
}

int StartDirectly(const fs::path& program, LPCWSTR parameters, LPCWSTR directory, bool asElevatingUser) {
  HostProgram p;
  if (const int failure = WorkingFolder(directory, program, &p.workingDir)) return failure;
  p.argv.push_back(program.string());
  for (std::string& a : Arguments(parameters)) p.argv.push_back(std::move(a));
  if (asElevatingUser) p.runAsUser = ElevatingUser();
  StartedProgram started;
  const int error = StartHostProgram(p, &started);
  return error == 0 ? kDone : ShellExecuteErrorFromErrno(error);
}

// NAME=value with a name of letters, digits and '_': env takes anything else for the program to start.
bool IsVariableEntry(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  if (equals == 0 || equals == std::string_view::npos) return false;
  for (const char c : entry.substr(0, equals)) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '_') return false;
  }
  return true;
}

// What an elevated process is handed: the X display and the language, nothing more. Every other variable is
// the caller's to set, and root takes no folder, machine, plugin or socket from it: the elevated process
// works in root's machine folder, where its Windows folders follow from the machine and its profile from
// the user who asked (PKEXEC_UID, which pkexec sets). A language value that is a path would have root
// read catalogues from it, and a Wayland socket would be one the user names, so neither is passed: the
// elevated process uses the X display, on a Wayland desktop its X server.
std::vector<std::string> ElevatedEnvironment() {
  std::vector<std::string> env;
  for (const char* name : {"DISPLAY", "XAUTHORITY"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  if (std::getenv("DISPLAY") && !std::getenv("XAUTHORITY") && std::getenv("HOME")) {
    const fs::path cookie = fs::path(std::getenv("HOME")) / ".Xauthority";
    if (access(cookie.c_str(), R_OK) == 0) env.push_back("XAUTHORITY=" + cookie.string());
  }
  for (const char* name : {"LANG", "LANGUAGE"}) {
    if (const char* value = std::getenv(name); value && NamesLocale(value))
      env.push_back(std::string(name) + "=" + value);
  }
  if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && std::string_view(platform) == "xcb")
    env.push_back(std::string("QT_QPA_PLATFORM=") + platform);
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("LC_") && IsVariableEntry(entry) && NamesLocale(entry.substr(entry.find('=') + 1)))
      env.emplace_back(entry);
  }
  return env;
}

int RunAsThroughPkexec(const fs::path& program, LPCWSTR parameters, LPCWSTR directory) {
  fs::path folder;
  if (const int failure = WorkingFolder(directory, program, &folder)) return failure;
  // env would take a program path holding '=' for one more variable.
  if (program.string().find('=') != std::string::npos) return kFileNotFound;
  HostProgram p;
  // pkexec's own agent asks on the terminal the setup was started from, which a new session would lose.
  p.newSession = false;
  p.argv = {"pkexec", "/usr/bin/env", "--chdir=" + folder.string()};
  for (std::string& v : ElevatedEnvironment()) p.argv.push_back(std::move(v));
  p.argv.push_back(program.string());
  for (std::string& a : Arguments(parameters)) p.argv.push_back(std::move(a));

  // pkexec marks every inherited descriptor above stderr close-on-exec before it starts the program, so
  // the end of this pipe shows the moment pkexec either started the program or gave up; its exit status
  // then tells the two apart. Waiting for the pipe rather than for a fixed time lets the user take as
  // long as needed in the authentication dialog.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return ShellExecuteErrorFromErrno(errno);
  p.inheritFd = pipeFds[1];
  StartedProgram started;
  const int error = StartHostProgram(p, &started);
  close(pipeFds[1]);
  if (error != 0) {
    close(pipeFds[0]);
    return error == ENOENT ? kAccessDenied : ShellExecuteErrorFromErrno(error);
  }
  char byte;
  while (true) {
    const ssize_t n = read(pipeFds[0], &byte, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  close(pipeFds[0]);
  const std::optional<int> status = started.WaitExit(std::chrono::milliseconds(500));
  if (status && WIFEXITED(*status) && (WEXITSTATUS(*status) == 126 || WEXITSTATUS(*status) == 127)) {
    return kAccessDenied;
  }
  return kDone;
}

// Root, with no user who asked for elevation to start it as, starts a program only from root's own: the
// program and every folder above it root's, which no one else can change or swap between this look and
// the start.
bool MayStartAsRoot(const fs::path& program) {
  if (geteuid() != 0 || ElevatingUser()) return true;
  struct stat info {};
  if (::lstat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != 0 ||
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return false;
  return AdministratorFolderProblem(program.parent_path()).empty();
}

// 0 when the file exists, else the failure value for a missing file or folder, or for a path that root
// refuses to follow (another user's link on the way, an unsound machine folder).
int Locate(const std::u16string& file, fs::path* host) {
  if (file.empty()) return kFileNotFound;
  std::optional<fs::path> mapped;
  {
    ResolvedPath resolved;
    const DWORD error = ResolveWindowsPath(file, &resolved);
    if (error == ERROR_ACCESS_DENIED) return kAccessDenied;
    if (error == ERROR_SUCCESS) mapped = resolved.host;
  }
  if (!mapped) return kPathNotFound;
  std::error_code ec;
  if (!fs::exists(*mapped, ec))
    return fs::is_directory(mapped->parent_path(), ec) ? kFileNotFound : kPathNotFound;
  *host = fs::absolute(*mapped, ec);
  return 0;
}

int Execute(LPCWSTR verbText, LPCWSTR fileText, LPCWSTR parameters, LPCWSTR directory) {
  const std::u16string verb = verbText ? LowerAscii(verbText) : std::u16string();
  const std::u16string file = fileText ? std::u16string(fileText) : std::u16string();
  if (verb.empty() || verb == u"open") {
    if (IsUrl(file)) return XdgOpen(Utf16ToUtf8(file));
    fs::path host;
    if (const int failure = Locate(file, &host)) return failure;
    std::error_code ec;
    if (fs::is_regular_file(host, ec) && IsHostProgramName(host)) {
      if (!MayStartAsRoot(host)) return kAccessDenied;
      return StartDirectly(host, parameters, directory, true);
    }
    return XdgOpen(host.string());
  }
  if (verb == u"runas") {
    fs::path host;
    if (const int failure = Locate(file, &host)) return failure;
    if (geteuid() == 0) return StartDirectly(host, parameters, directory, false);
    return RunAsThroughPkexec(host, parameters, directory);
  }
  return kNoAssociation;
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int) {
  return Result(Execute(verb, file, parameters, directory));
}

BOOL IsUserAnAdmin() {
  return geteuid() == 0 ? TRUE : FALSE;
}
