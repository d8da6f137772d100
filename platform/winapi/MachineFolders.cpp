#include "winapi/MachineFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/HostFile.h"
#include "winapi/HostUser.h"
#include "winapi/HostWalk.h"
#include "winapi/Resources.h"
#include "winapi/RootMachine.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

std::string NameOfUid(uid_t uid) {
  const std::shared_ptr<const HostUser> user = FindHostUser(uid);
  return user != nullptr ? user->name : std::string();
}

// Held across a layout: reading the environment inside it comes back here on the same thread.
std::recursive_mutex& LayoutMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

bool SameContent(int folder, const char* name, std::span<const std::uint8_t> data) {
  struct stat info {};
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) != data.size())
    return false;
  std::string bytes;
  return LoadHostFile(folder, name, &bytes) == 0 && bytes.size() == data.size() &&
         std::memcmp(bytes.data(), data.data(), data.size()) == 0;
}

// The command interpreter this program carries, as the machine's cmd.exe.
void PlaceInterpreter(const UniqueFd& system32) {
  const auto program = FindResourceData(u"KV_CMD_EXE", RT_RCDATA);
  if (!program || SameContent(system32.Get(), "cmd.exe", *program)) return;
  WriteHostFile(system32.Get(), "cmd.exe",
                [&](int fd) { return WriteAll(fd, program->data(), program->size()); });
}

}  // namespace

std::u16string MachineUserName() {
  if (const char* pkexecUid = std::getenv("PKEXEC_UID"); pkexecUid && *pkexecUid) {
    if (const std::optional<uid_t> uid = ParseUid(pkexecUid)) {
      std::string name = NameOfUid(*uid);
      if (!name.empty()) return Utf8ToUtf16(name);
    }
  }
  std::string name = NameOfUid(getuid());
  if (name.empty()) {
    const char* user = std::getenv("USER");
    name = user && *user ? user : "user";
  }
  return Utf8ToUtf16(name);
}

BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer) {
  if (pcbBuffer == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  const std::u16string name = MachineUserName();
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (lpBuffer == nullptr || *pcbBuffer < needed) {
    *pcbBuffer = needed;
    return FailWith(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(lpBuffer, name.c_str(), needed * sizeof(WCHAR));
  *pcbBuffer = needed;
  return TRUE;
}

DWORD EnsureMachineFolders(const fs::path& setupRoot) {
  std::lock_guard<std::recursive_mutex> lock(LayoutMutex());
  static std::map<fs::path, DWORD> laidOut;
  if (auto it = laidOut.find(setupRoot); it != laidOut.end()) return it->second;
  // Nothing of a machine that root must not work in is touched, not even to lay it out.
  if (!MachineFolderProblem(setupRoot).empty()) {
    laidOut.emplace(setupRoot, ERROR_ACCESS_DENIED);
    return ERROR_ACCESS_DENIED;
  }
  laidOut.emplace(setupRoot, ERROR_SUCCESS);

  // The user folders follow the environment, so a relaunched elevated process that was handed the
  // caller's USERPROFILE and APPDATA uses the caller's folders.
  const std::u16string profile = GetEnvironmentValue(u"USERPROFILE");
  const std::u16string appData = GetEnvironmentValue(u"APPDATA");
  const std::u16string localAppData = GetEnvironmentValue(u"LOCALAPPDATA");
  const std::u16string programFiles = GetEnvironmentValue(u"ProgramFiles");
  const std::u16string programData = GetEnvironmentValue(u"ProgramData");
  const std::u16string publicFolder = GetEnvironmentValue(u"PUBLIC");
  const std::u16string systemRoot = GetEnvironmentValue(u"SystemRoot");
  const std::u16string user = u"C:\\Users\\" + MachineUserName();

  auto orDefault = [](const std::u16string& value, const std::u16string& fallback) {
    return value.empty() ? fallback : value;
  };
  const std::u16string system32 = orDefault(systemRoot, u"C:\\Windows") + u"\\System32";
  const std::vector<std::u16string> folders = {
      orDefault(programFiles, u"C:\\Program Files"),
      orDefault(programData, u"C:\\ProgramData") + u"\\Microsoft\\Windows\\Start Menu\\Programs",
      orDefault(publicFolder, u"C:\\Users\\Public") + u"\\Desktop",
      orDefault(profile, user) + u"\\Desktop",
      orDefault(localAppData, user + u"\\AppData\\Local"),
      orDefault(appData, user + u"\\AppData\\Roaming") + u"\\Microsoft\\Windows\\Start Menu\\Programs",
      system32,
  };
  // Made through the walk that every file action takes, so that with root's rights in a tree another user
  // owns, no folder is made and no interpreter placed where that user's links lead.
  for (const std::u16string& folder : folders) {
    UniqueFd made;
    if (std::optional<UserProfilePath> profile = MapUserProfilePath(folder, setupRoot)) {
      const ActingAsUser asUser(profile->user);
      if (asUser.Error() == 0) OpenHostFolder(profile->host, true, &made);
      continue;
    }
    std::optional<fs::path> host = MapWindowsPath(folder, setupRoot);
    if (!host) continue;
    if (OpenHostFolder(host->string(), true, &made) == 0 && folder == system32) PlaceInterpreter(made);
  }
  return ERROR_SUCCESS;
}
