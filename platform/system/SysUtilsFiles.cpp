#include "system/SysUtilsFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "system/Exception.h"
#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/MachineFolders.h"

namespace fs = std::filesystem;

namespace {

// The 1-based position of the last character of `delimiters` in `text`; 0 when there is none.
int LastDelimiter(std::u16string_view delimiters, const UnicodeString& text) {
  std::u16string_view view = text.View();
  size_t at = view.find_last_of(delimiters);
  return at == std::u16string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::optional<struct stat> StatOf(const UnicodeString& path, bool followLink) {
  std::optional<fs::path> host = HostPathOf(path);
  if (!host) return std::nullopt;
  struct stat info {};
  int rc = followLink ? ::stat(host->c_str(), &info) : ::lstat(host->c_str(), &info);
  if (rc != 0) return std::nullopt;
  return info;
}

std::vector<std::string> CommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

}  // namespace

bool FileExists(const UnicodeString& fileName, bool followLink) {
  std::optional<struct stat> info = StatOf(fileName, followLink);
  return info && !S_ISDIR(info->st_mode);
}

bool DirectoryExists(const UnicodeString& directory, bool followLink) {
  std::optional<struct stat> info = StatOf(directory, followLink);
  return info && S_ISDIR(info->st_mode);
}

bool CreateDir(const UnicodeString& dir) {
  std::optional<fs::path> host = HostPathOf(dir);
  return host && ::mkdir(host->c_str(), 0777) == 0;
}

bool ForceDirectories(const UnicodeString& dir) {
  if (dir.IsEmpty()) throw EInOutError("Unable to create directory");
  std::optional<fs::path> host = HostPathOf(dir);
  if (!host) return false;
  std::error_code ec;
  fs::create_directories(*host, ec);
  return fs::is_directory(*host, ec);
}

bool DeleteFile(const UnicodeString& fileName) {
  std::optional<fs::path> host = HostPathOf(fileName);
  if (!host) return false;
  struct stat info {};
  // A link is removed itself, never what it points to; a folder is not a file.
  if (::lstat(host->c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(host->c_str()) == 0;
}

bool RemoveDir(const UnicodeString& dir) {
  std::optional<fs::path> host = HostPathOf(dir);
  return host && ::rmdir(host->c_str()) == 0;
}

UnicodeString ExtractFilePath(const UnicodeString& fileName) {
  return fileName.SubString(1, LastDelimiter(u"\\:", fileName));
}

UnicodeString ExtractFileName(const UnicodeString& fileName) {
  return fileName.SubString(LastDelimiter(u"\\:", fileName) + 1, fileName.Length());
}

UnicodeString ExtractFileDrive(const UnicodeString& fileName) {
  std::u16string_view view = fileName.View();
  if (view.size() >= 2 && view[1] == u':') return fileName.SubString(1, 2);
  if (view.size() >= 2 && view[0] == u'\\' && view[1] == u'\\') {
    // Up to the backslash after the share name, or the whole text.
    size_t server = view.find(u'\\', 2);
    if (server == std::u16string_view::npos) return fileName;
    size_t share = view.find(u'\\', server + 1);
    return share == std::u16string_view::npos ? fileName : fileName.SubString(1, static_cast<int>(share));
  }
  return UnicodeString();
}

UnicodeString ExtractFileExt(const UnicodeString& fileName) {
  int at = LastDelimiter(u".\\:", fileName);
  if (at > 0 && fileName[at] == u'.') return fileName.SubString(at, fileName.Length());
  return UnicodeString();
}

UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension) {
  int at = LastDelimiter(u".\\:", fileName);
  if (at == 0 || fileName[at] != u'.') at = fileName.Length() + 1;
  return fileName.SubString(1, at - 1) + extension;
}

UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path) {
  if (!path.IsEmpty() && path[path.Length()] == u'\\') return path;
  return path + u'\\';
}

UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path) {
  if (!path.IsEmpty() && path[path.Length()] == u'\\') return path.SubString(1, path.Length() - 1);
  return path;
}

UnicodeString GetEnvironmentVariable(const UnicodeString& name) {
  return GetEnvironmentValue(name);
}

UnicodeString GetHomePath() {
  UnicodeString appData = GetEnvironmentValue("APPDATA");
  // An unset APPDATA does not remove the folder: the user's profile still has it, so fall back to it.
  if (appData.IsEmpty()) appData = "C:\\Users\\" + MachineUserName() + "\\AppData\\Roaming";
  return ExcludeTrailingPathDelimiter(appData);
}

UnicodeString ParamStr(int index) {
  if (index == 0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? UnicodeString() : WindowsPathOf(self);
  }
  std::vector<std::string> args = CommandLine();
  if (index < 0 || static_cast<size_t>(index) >= args.size()) return UnicodeString();
  return UnicodeString::FromUtf8(args[static_cast<size_t>(index)]);
}

int ParamCount() {
  size_t count = CommandLine().size();
  return count > 0 ? static_cast<int>(count) - 1 : 0;
}
