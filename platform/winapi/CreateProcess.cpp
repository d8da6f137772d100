/*
 * Starts a host program in place of a Windows process. CreateProcessW checks its arguments, then
 * SplitProgramName cuts the command line into the program name and the rest. FindProgram turns the
 * name into a host file through the drive map: either exactly as given, or by the Windows search
 * order. The arguments are split into an argument vector behind the program's host path and
 * started with StartHostProgram. The started program is then registered under two handles.
 */
#include "winapi/CreateProcess.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/Process.h"
#include "winapi/ProcessEnv.h"
#include "winapi/StringApi.h"

namespace fs = std::filesystem;

namespace {

// A process or thread handle: the started program, until it is closed.
class ProcessHandle final : public HandleObject {
 public:
  // Each handle keeps its own copy of the started program for as long as the handle lives.
  explicit ProcessHandle(StartedProgram program) : program_(std::move(program)) {}

 private:
  StartedProgram program_;
};

// The program name without its quotes, and the command line after it, left unsplit.
struct Split {
  std::u16string program;
  std::u16string arguments;
};

// The program name as Windows reads it from a command line: quoted up to the closing quote, otherwise up
// to the first blank.
Split SplitProgramName(std::u16string_view s) {
  // Example: `  "C:\My App\a.exe" -x` skips the two blanks and starts after the quote. It ends at
  // the closing quote, so program is `C:\My App\a.exe` and arguments is ` -x`. Unquoted, `a.exe
  // -x` gives `a.exe` and ` -x`.
  std::size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  std::size_t start = i, end;
  if (i < s.size() && s[i] == u'"') {
    start = ++i;
    while (i < s.size() && s[i] != u'"') ++i;
    end = i;
    // The closing quote is stepped over only when there is one; an unclosed quote makes the whole
    // rest the name and leaves the arguments empty.
    if (i < s.size()) ++i;
  } else {
    while (i < s.size() && s[i] != u' ' && s[i] != u'\t') ++i;
    end = i;
  }
  // The arguments begin at the blank after the name, or just after the closing quote; leading
  // blanks are left for SplitCommandLine.
  return {std::u16string(s.substr(start, end - start)), std::u16string(s.substr(i))};
}

// A backslash, slash or drive colon means the caller named a place, so the search order is not
// used.
bool HasFolder(std::u16string_view name) {
  return name.find_first_of(u"\\/:") != std::u16string_view::npos;
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The folders of the machine's PATH variable, as host folders.
std::vector<fs::path> PathFolders() {
  // Entries are split on ';' and empty ones are skipped, so "A;;B;" yields A and B. An entry
  // HostPathOf cannot map is left out.
  std::vector<fs::path> folders;
  const std::u16string path = GetEnvironmentValue(u"PATH");
  std::size_t start = 0;
  // The `<=` lets the entry after the last ';' be read; an empty PATH runs once with an empty
  // entry and returns nothing.
  while (start <= path.size()) {
    std::size_t end = path.find(u';', start);
    if (end == std::u16string::npos) end = path.size();
    const std::u16string_view folder = std::u16string_view(path).substr(start, end - start);
    if (!folder.empty()) {
      if (auto host = HostPathOf(folder)) folders.push_back(*host);
    }
    start = end + 1;
  }
  return folders;
}

// Example with search: "tool" becomes "tool.exe", "tool.v2" is kept. "dir.x\tool" becomes
// "dir.x\tool.exe", because only the last element's period counts.
std::optional<fs::path> FindProgram(std::u16string name, bool search) {
  const std::u16string_view view = name;
  const std::size_t lastSeparator = view.find_last_of(u"\\/");
  const std::u16string_view last =
      lastSeparator == std::u16string_view::npos ? view : view.substr(lastSeparator + 1);
  if (search && last.find(u'.') == std::u16string_view::npos) name += u".exe";
  // An application name, or a command-line name with a folder, is mapped directly; nothing is
  // searched.
  if (!search || HasFolder(name)) {
    auto host = HostPathOf(name);
    // A relative host path is joined to the current folder before it is checked.
    if (host && host->is_relative()) host = fs::current_path() / *host;
    if (host && IsFile(*host)) return host;
    return std::nullopt;
  }
  std::vector<fs::path> folders;
  std::error_code ec;
  // The calling program's folder comes from /proc/self/exe; when that link cannot be read, the
  // folder is left out of the list.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(self.parent_path());
  // On failure current_path gives an empty path, which the loop below skips.
  folders.push_back(fs::current_path(ec));
  // The Windows folders are mapped through the drive map; one that does not map is left out.
  for (const char16_t* windowsFolder : {u"C:\\Windows\\System32", u"C:\\Windows"}) {
    if (auto host = HostPathOf(windowsFolder)) folders.push_back(*host);
  }
  for (fs::path& folder : PathFolders()) folders.push_back(std::move(folder));
  for (const fs::path& folder : folders) {
    if (folder.empty()) continue;
    // Each folder is a folder of the machine: the name is looked up in it as Windows names are.
    if (const auto host = HostPathOf(WindowsPathOf(folder) + u"\\" + name); host && IsFile(*host))
      return host;
  }
  // No folder in the list holds a regular file of that name.
  return std::nullopt;
}

}  // namespace

// The security attributes and the inherit flag are accepted and ignored.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
  // An unsupported creation flag or environment block throws instead of failing, so the call is
  // never taken as done.
  if (dwCreationFlags != 0) throw NotBuiltError("CreateProcessW: creation flags are not supported");
  if (lpEnvironment != nullptr) throw NotBuiltError("CreateProcessW: an environment block is not supported");
  if (lpStartupInfo == nullptr || lpProcessInformation == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  // An empty string counts as no name, as does a null pointer.
  const bool haveName = lpApplicationName != nullptr && *lpApplicationName != 0;
  const bool haveLine = lpCommandLine != nullptr && *lpCommandLine != 0;
  if (!haveName && !haveLine) return FailWith(ERROR_INVALID_PARAMETER);

  // The command line is split even when a name is given, so its first element is dropped from the
  // arguments in either case.
  const Split line = haveLine ? SplitProgramName(lpCommandLine) : Split{};
  const std::optional<fs::path> program =
      haveName ? FindProgram(lpApplicationName, false) : FindProgram(line.program, true);
  if (!program) return FailWith(ERROR_FILE_NOT_FOUND);
  // A file that exists but is not a host program by IsHostProgramName fails with
  // ERROR_BAD_EXE_FORMAT.
  if (!IsHostProgramName(*program)) return FailWith(ERROR_BAD_EXE_FORMAT);

  HostProgram host;
  // argv[0] is the host path that was found, not the name as written.
  host.argv.push_back(program->string());
  for (const std::u16string& a : SplitCommandLine(line.arguments)) host.argv.push_back(Utf16ToUtf8(a));
  // The working folder is mapped and checked before anything starts. A name that does not map, or
  // is not a folder, fails with ERROR_DIRECTORY.
  if (lpCurrentDirectory != nullptr && *lpCurrentDirectory != 0) {
    const auto folder = HostPathOf(lpCurrentDirectory);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) return FailWith(ERROR_DIRECTORY);
    host.workingDir = *folder;
  }
  StartedProgram started;
  // A nonzero errno from the start becomes the Win32 error through FailWithErrno.
  if (const int error = StartHostProgram(host, &started)) return FailWithErrno(error);

  // There is no separate thread, so the thread handle and thread id repeat the process's.
  lpProcessInformation->hProcess = AddHandle(std::make_shared<ProcessHandle>(started));
  lpProcessInformation->hThread = AddHandle(std::make_shared<ProcessHandle>(started));
  lpProcessInformation->dwProcessId = static_cast<DWORD>(started.Pid());
  lpProcessInformation->dwThreadId = static_cast<DWORD>(started.Pid());
  // The last error is cleared on success as well.
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
