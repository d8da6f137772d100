#include "winapi/CreateProcess.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "system/Exception.h"
#include "winapi/DriveMap.h"
#include "winapi/Process.h"
#include "winapi/ShellExecute.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

BOOL Fail(DWORD error) {
  lastError = error;
  return FALSE;
}

// Process and thread handles: each refers to a started program until it is closed.
class HandleTable {
 public:
  HANDLE Add(const StartedProgram& program) {
    std::lock_guard lock(mutex_);
    const auto handle = reinterpret_cast<HANDLE>(next_);
    next_ += 4;
    open_.emplace(handle, program);
    return handle;
  }
  bool Close(HANDLE handle) {
    std::lock_guard lock(mutex_);
    return open_.erase(handle) == 1;
  }

 private:
  std::mutex mutex_;
  std::uintptr_t next_ = 0x100;
  std::map<HANDLE, StartedProgram> open_;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

struct Split {
  UnicodeString program;
  UnicodeString arguments;
};

// The program name as Windows reads it from a command line: quoted up to the closing quote, otherwise up
// to the first blank.
Split SplitProgramName(const UnicodeString& commandLine) {
  const std::u16string_view s = commandLine.View();
  std::size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  std::size_t start = i, end;
  if (i < s.size() && s[i] == u'"') {
    start = ++i;
    while (i < s.size() && s[i] != u'"') ++i;
    end = i;
    if (i < s.size()) ++i;
  } else {
    while (i < s.size() && s[i] != u' ' && s[i] != u'\t') ++i;
    end = i;
  }
  return {UnicodeString(std::u16string(s.substr(start, end - start))),
          UnicodeString(std::u16string(s.substr(i)))};
}

bool HasFolder(std::u16string_view name) {
  return name.find_first_of(u"\\/:") != std::u16string_view::npos;
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<fs::path> FindProgram(UnicodeString name, bool search) {
  const std::u16string_view view = name.View();
  const std::size_t lastSeparator = view.find_last_of(u"\\/");
  const std::u16string_view last =
      lastSeparator == std::u16string_view::npos ? view : view.substr(lastSeparator + 1);
  if (search && last.find(u'.') == std::u16string_view::npos) name += ".exe";
  if (!search || HasFolder(name.View())) {
    auto host = HostPathOf(name);
    if (host && host->is_relative()) host = fs::current_path() / *host;
    if (host && IsFile(*host)) return host;
    return std::nullopt;
  }
  std::vector<fs::path> folders;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(self.parent_path());
  folders.push_back(fs::current_path(ec));
  for (const char* windowsFolder : {"C:\\Windows\\System32", "C:\\Windows"}) {
    if (auto host = HostPathOf(windowsFolder)) folders.push_back(*host);
  }
  const fs::path file = fs::path(name.ToUtf8());
  for (const fs::path& folder : folders) {
    if (!folder.empty() && IsFile(folder / file)) return folder / file;
  }
  return std::nullopt;
}

}  // namespace

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
  if (dwCreationFlags != 0) throw ENotImplemented("CreateProcessW: creation flags are not supported");
  if (lpEnvironment != nullptr)
    throw ENotImplemented("CreateProcessW: an environment block is not supported");
  if (lpStartupInfo == nullptr || lpProcessInformation == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const bool haveName = lpApplicationName != nullptr && *lpApplicationName != 0;
  const bool haveLine = lpCommandLine != nullptr && *lpCommandLine != 0;
  if (!haveName && !haveLine) return Fail(ERROR_INVALID_PARAMETER);

  const Split line = haveLine ? SplitProgramName(lpCommandLine) : Split{};
  const std::optional<fs::path> program =
      haveName ? FindProgram(lpApplicationName, false) : FindProgram(line.program, true);
  if (!program) return Fail(ERROR_FILE_NOT_FOUND);
  if (!IsHostProgramName(*program)) return Fail(ERROR_BAD_EXE_FORMAT);

  HostProgram host;
  host.argv.push_back(program->string());
  for (const UnicodeString& a : SplitCommandLine(line.arguments)) host.argv.push_back(a.ToUtf8());
  if (lpCurrentDirectory != nullptr && *lpCurrentDirectory != 0) {
    const auto folder = HostPathOf(lpCurrentDirectory);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) return Fail(ERROR_DIRECTORY);
    host.workingDir = *folder;
  }
  StartedProgram started;
  if (const int error = StartHostProgram(host, &started)) return Fail(Win32ErrorFromErrno(error));

  lpProcessInformation->hProcess = Handles().Add(started);
  lpProcessInformation->hThread = Handles().Add(started);
  lpProcessInformation->dwProcessId = static_cast<DWORD>(started.Pid());
  lpProcessInformation->dwThreadId = static_cast<DWORD>(started.Pid());
  lastError = ERROR_SUCCESS;
  return TRUE;
}

BOOL CloseHandle(HANDLE hObject) {
  if (!Handles().Close(hObject)) return Fail(ERROR_INVALID_HANDLE);
  return TRUE;
}

DWORD GetLastError() {
  return lastError;
}

void SetLastError(DWORD dwErrCode) {
  lastError = dwErrCode;
}
