/*
 * Implements the run-time library's file-system queries, folder and file operations, path-text
 * splitting, environment lookup and command-line access on top of the Windows API. FileExists and
 * DirectoryExists share AttributesOf, which can resolve a reparse point to its target.
 * ForceDirectories climbs through ExtractFilePath and ExcludeTrailingPathDelimiter to the first
 * folder that exists, then creates folders on the way back down. The path-text functions index
 * through LastDelimiter, whose 1-based result fits UnicodeString::SubString directly. ParamStr and
 * ParamCount parse the process command line again on each call and keep no state.
 */
#include "system/SysUtilsFiles.h"

#include <vector>

#include "system/Exception.h"
#include "winapi/Environment.h"
#include "winapi/FileApi.h"
#include "winapi/HandleApi.h"
#include "winapi/MachineFolders.h"
#include "winapi/ProcessEnv.h"

namespace {

// The 1-based position of the last character of `delimiters` in `text`; 0 when there is none.
int LastDelimiter(std::u16string_view delimiters, const UnicodeString& text) {
  std::u16string_view view = text.View();
  size_t at = view.find_last_of(delimiters);
  // Adding 1 turns the 0-based find index into SubString's 1-based position and leaves 0 free for
  // "not found"; for "C:\dir\a.txt" the last '\' is at index 6, giving 7.
  return at == std::u16string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The attributes of what the path names, following a link to its target when asked; INVALID_FILE_ATTRIBUTES
// when there is nothing (or the link's target is gone).
DWORD AttributesOf(const UnicodeString& path, bool followLink) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !followLink ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return attributes;
  // Reopens the path without FILE_FLAG_OPEN_REPARSE_POINT, so the system follows the link to its
  // target. Access 0 asks for metadata only, and FILE_FLAG_BACKUP_SEMANTICS is needed to open a
  // folder at all.
  const HANDLE target = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(target, &info);
  CloseHandle(target);
  return ok ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

std::vector<UnicodeString> CommandLine() {
  std::vector<UnicodeString> args;
  int count = 0;
  // CommandLineToArgvW allocates one block for the array and its strings, which the single
  // LocalFree releases once each argument has been copied.
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr) return args;
  for (int i = 0; i < count; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

}  // namespace

bool FileExists(const UnicodeString& fileName, bool followLink) {
  const DWORD attributes = AttributesOf(fileName, followLink);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const UnicodeString& directory, bool followLink) {
  const DWORD attributes = AttributesOf(directory, followLink);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateDir(const UnicodeString& dir) {
  return CreateDirectoryW(dir.c_str(), nullptr) != FALSE;
}

bool ForceDirectories(const UnicodeString& dir) {
  if (dir.IsEmpty()) throw EInOutError("Unable to create directory");
  const UnicodeString folder = ExcludeTrailingPathDelimiter(dir);
  // A path that is only a backslash strips to empty, and its existence is then checked on the
  // original text, with nothing created.
  if (folder.IsEmpty()) return DirectoryExists(dir);
  if (DirectoryExists(folder)) return true;
  // Recurses on the parent first, so folders are created from the top down: for "C:\a\b" the
  // parent is "C:\a", then "C:". The parent != folder test ends the climb where ExtractFilePath
  // returns the same text, as it does for "C:", whose last delimiter is the colon.
  const UnicodeString parent = ExcludeTrailingPathDelimiter(ExtractFilePath(folder));
  if (!parent.IsEmpty() && parent != folder && !ForceDirectories(parent)) return false;
  // CreateDir fails when the folder already exists, for example one created by another process
  // since the check above, so a folder present afterwards still counts as success.
  return CreateDir(folder) || DirectoryExists(folder);
}

bool DeleteFile(const UnicodeString& fileName) {
  return DeleteFileW(fileName.c_str()) != FALSE;
}

bool RemoveDir(const UnicodeString& dir) {
  return RemoveDirectoryW(dir.c_str()) != FALSE;
}

UnicodeString ExtractFilePath(const UnicodeString& fileName) {
  // Keeps everything up to and including the last '\' or ':'. "C:\dir\a.txt" gives "C:\dir\",
  // "C:a.txt" gives "C:", and a bare name gives empty text.
  return fileName.SubString(1, LastDelimiter(u"\\:", fileName));
}

UnicodeString ExtractFileName(const UnicodeString& fileName) {
  // Starts just past that delimiter; when there is none, LastDelimiter's 0 makes the result the
  // whole text.
  return fileName.SubString(LastDelimiter(u"\\:", fileName) + 1, fileName.Length());
}

UnicodeString ExtractFileDrive(const UnicodeString& fileName) {
  std::u16string_view view = fileName.View();
  // Any text with ':' as its second character counts as drive-qualified and yields its first two
  // characters.
  if (view.size() >= 2 && view[1] == u':') return fileName.SubString(1, 2);
  if (view.size() >= 2 && view[0] == u'\\' && view[1] == u'\\') {
    // Up to the backslash after the share name, or the whole text.
    size_t server = view.find(u'\\', 2);
    if (server == std::u16string_view::npos) return fileName;
    size_t share = view.find(u'\\', server + 1);
    // For "\\srv\share\x" the second search finds the backslash at index 11, and SubString(1, 11)
    // takes the 11 characters before it, "\\srv\share".
    return share == std::u16string_view::npos ? fileName : fileName.SubString(1, static_cast<int>(share));
  }
  return UnicodeString();
}

UnicodeString ExtractFileExt(const UnicodeString& fileName) {
  // Searching for '.' together with the path delimiters makes a full stop in a folder name not
  // count. In "C:\v1.2\readme" the last match is the '\', so the result is empty, while "a.tar.gz"
  // gives ".gz".
  int at = LastDelimiter(u".\\:", fileName);
  if (at > 0 && fileName[at] == u'.') return fileName.SubString(at, fileName.Length());
  return UnicodeString();
}

UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension) {
  int at = LastDelimiter(u".\\:", fileName);
  // Without an extension the cut point moves past the end, so the new extension is appended:
  // "readme" with ".txt" gives "readme.txt", while "a.log" gives "a" plus the new extension.
  if (at == 0 || fileName[at] != u'.') at = fileName.Length() + 1;
  return fileName.SubString(1, at - 1) + extension;
}

UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path) {
  if (!path.IsEmpty() && path[path.Length()] == u'\\') return path;
  return path + u'\\';
}

UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path) {
  // Only one trailing backslash is removed; "C:\a\\" keeps one.
  if (!path.IsEmpty() && path[path.Length()] == u'\\') return path.SubString(1, path.Length() - 1);
  return path;
}

UnicodeString GetEnvironmentVariable(const UnicodeString& name) {
  // The first call, with an empty buffer, returns the size needed including the terminating NUL,
  // or 0 when the variable is not set.
  const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) return UnicodeString();
  std::u16string value(size, u'\0');
  const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), size);
  // On success the second call returns the length without the NUL, which is less than size. A
  // larger result means the value grew between the two calls, and the text is then emptied rather
  // than read partly.
  value.resize(length < size ? length : 0);
  return UnicodeString(std::move(value));
}

UnicodeString GetHomePath() {
  UnicodeString appData = GetEnvironmentVariable("APPDATA");
  // An unset APPDATA does not remove the folder: the user's profile still has it, so fall back to it.
  if (appData.IsEmpty()) {
    // 257 holds the longest Windows user name (256 characters) plus its terminator; a failed
    // lookup leaves the name part empty.
    WCHAR user[257];
    DWORD size = 257;
    appData = "C:\\Users\\" + UnicodeString(GetUserNameW(user, &size) ? user : u"") + "\\AppData\\Roaming";
  }
  return ExcludeTrailingPathDelimiter(appData);
}

UnicodeString ParamStr(int index) {
  if (index == 0) {
    // 32768 UTF-16 units covers the longest extended-length Windows path. A result equal to the
    // buffer size means the path was cut off, and the text is then emptied.
    std::u16string path(32768, u'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length < path.size() ? length : 0);
    return UnicodeString(std::move(path));
  }
  // Element 0 of this list is the program as typed on the command line, which is why ParamStr(0)
  // asks the module for its file name instead.
  const std::vector<UnicodeString> args = CommandLine();
  if (index < 0 || static_cast<size_t>(index) >= args.size()) return UnicodeString();
  return args[static_cast<size_t>(index)];
}

int ParamCount() {
  const size_t count = CommandLine().size();
  // The first parsed element is the program itself and is not counted; a failed parse gives 0.
  return count > 0 ? static_cast<int>(count) - 1 : 0;
}
