// The emulated machine's command interpreter (its cmd.exe): "/c" followed by a batch file. The batch is
// read and run by BatchScript; here its commands act on the drive map: "if exist", cd, del and rmdir, and
// ping to the local host as a pause.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "winapi/DriveMap.h"
#include "winapi/FileApi.h"
#include "winapi/HostWalk.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"
#include "winapi/programs/BatchScript.h"

namespace fs = std::filesystem;

namespace {

// Each message is one line on standard error.
void Say(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::string Utf8(std::u16string_view s) {
  return Utf16ToUtf8(s);
}

std::optional<fs::path> Host(const std::u16string& windowsPath) {
  return HostPathOf(windowsPath);
}

wchar_t DriveOf(std::u16string_view s) {
  // OR with 0x20 lowercases an ASCII letter, 'D' (0x44) to 'd' (0x64). A path without a drive
  // letter counts as drive c.
  if (s.size() >= 2 && s[1] == u':') return static_cast<wchar_t>(s[0] | 0x20);
  return L'c';
}

// Any other failure is reported as "Access is denied."
bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The batch's commands acted out on the drive map, with the real interpreter's messages. They go through
// the file functions, so that run with root's rights in a tree another user owns they reach only what
// their walk checked (HostWalk.h).
class DriveHost : public BatchHost {
 public:
  void Say(const std::string& text) override { ::Say(text); }

  bool Exists(const std::u16string& path) override {
    // True for files and folders alike.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  // As the real interpreter: cd into another drive sets that drive's folder and keeps the current one.
  void ChangeFolder(const std::u16string& folder) override {
    ResolvedPath resolved;
    // The folder is opened as a directory before anything changes, so a file or a missing path
    // gives "cannot find". When resolved.guarded is set, O_NOFOLLOW makes the open fail on a
    // symbolic link as the last element.
    const DWORD error = ResolveWindowsPath(folder, &resolved, false, LastElement::Followed);
    const int held = error == ERROR_SUCCESS && resolved.parentExists
                         ? ::openat(resolved.Dir(), resolved.Name(),
                                    O_PATH | O_DIRECTORY | O_CLOEXEC | (resolved.guarded ? O_NOFOLLOW : 0))
                         : -1;
    if (held < 0) {
      Say(error == ERROR_ACCESS_DENIED ? "Access is denied." : "The system cannot find the path specified.");
      return;
    }
    std::error_code ec;
    const std::u16string current = WindowsPathOf(fs::current_path(ec));
    // fchdir is called only when the drive letters match. For example, with the current folder
    // C:\work, "cd D:\x" opens and closes the handle and changes nothing.
    if (DriveOf(folder) == DriveOf(current) && ::fchdir(held) != 0)
      Say("The system cannot find the path specified.");
    ::close(held);
  }

  void Delete(const std::vector<std::u16string>& args) override {
    for (const std::u16string& arg : args) {
      // Any two-character argument starting with "/" is skipped.
      if (IsSwitch(arg)) continue;
      if (arg.find_first_of(u"*?") != std::u16string::npos) {
        Say("This interpreter does not delete by wildcard: " + Utf8(arg));
        continue;
      }
      const DWORD attributes = GetFileAttributesW(arg.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A lookup failure other than a missing file is reported as "Access is denied."
        Say(IsMissing(GetLastError()) ? "Could Not Find " + Utf8(arg) : "Access is denied.");
        continue;
      }
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Say("This interpreter does not delete the files of a folder: " + Utf8(arg));
        continue;
      }
      // Every DeleteFileW failure is reported as access denied.
      if (!DeleteFileW(arg.c_str())) Say("Access is denied.");
    }
  }

  void RemoveFolder(const std::vector<std::u16string>& args) override {
    // /s is found first, so it applies to every folder named, whether before or after it.
    bool tree = false;
    for (const std::u16string& arg : args) {
      if (LowerAscii(arg) == u"/s") tree = true;
    }
    for (const std::u16string& arg : args) {
      if (IsSwitch(arg)) continue;
      const DWORD attributes = GetFileAttributesW(arg.c_str());
      // A file given to rmdir gets the same message as a missing path.
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        Say(attributes == INVALID_FILE_ATTRIBUTES && !IsMissing(GetLastError())
                ? "Access is denied."
                : "The system cannot find the file specified.");
        continue;
      }
      const auto host = Host(arg);
      // Refuses a path with no host mapping, or one resolving to a filesystem root or to drive C's
      // root.
      if (!host || IsDriveRoot(*host)) {
        Say("The process cannot access the file because it is being used by another process.");
        continue;
      }
      if (tree) {
        ResolvedPath resolved;
        // The result is read as an errno value, 0 meaning success; a failed resolve counts as
        // EACCES.
        const int error = ResolveWindowsPath(arg, &resolved) == ERROR_SUCCESS
                              ? RemoveHostTree(resolved.Dir(), resolved.Name())
                              : EACCES;
        if (error != 0) Say(error == ENOTEMPTY ? "The directory is not empty." : "Access is denied.");
      } else if (!RemoveDirectoryW(arg.c_str())) {
        Say(GetLastError() == ERROR_DIR_NOT_EMPTY ? "The directory is not empty." : "Access is denied.");
      }
    }
  }

  void Pause(long seconds) override { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }

 private:
  static bool IsSwitch(const std::u16string& arg) { return arg.size() == 2 && arg[0] == u'/'; }

  static bool IsDriveRoot(const fs::path& host) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(host, ec);
    // A path that cannot be made canonical is treated as a root and therefore refused.
    if (ec || canonical == canonical.root_path()) return true;
    const auto driveC = HostPathOf(u"C:\\");
    // On error, equivalent gives false, so only a real match with drive C refuses the folder.
    return driveC && fs::equivalent(canonical, *driveC, ec);
  }
};

bool IsBatchName(const std::u16string& name) {
  const std::u16string lower = LowerAscii(name);
  return lower.ends_with(u".bat") || lower.ends_with(u".cmd");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
  // "/c" matches in any case; arguments after the batch name are ignored.
  if (args.size() < 2 || LowerAscii(args[0]) != u"/c") {
    Say("This interpreter runs one batch file: cmd.exe /c \"file.bat\"");
    return 1;
  }
  if (!IsBatchName(args[1])) {
    Say("'" + Utf8(args[1]) +
        "' is not recognized as an internal or external command,\n"
        "operable program or batch file.");
    return 1;
  }
  const auto host = Host(args[1]);
  std::string bytes;
  // The whole file is read at once; any failure is reported as a missing path.
  if (!host || LoadHostFile(host->string(), &bytes) != 0) {
    Say("The system cannot find the path specified.");
    return 1;
  }
  DriveHost drive;
  // The bytes are decoded with the CP_ACP code page.
  const std::u16string text = MultiByteToWide(CP_ACP, bytes);
  BatchScript batch(BatchLines(text), drive);
  // Step does all the work. The loop ends after the last line or a failed goto, and the exit code
  // is 0 whatever the commands reported.
  while (batch.Step()) {
  }
  return 0;
}
