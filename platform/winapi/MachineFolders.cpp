#include "winapi/MachineFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "winapi/DriveMap.h"
#include "winapi/Environment.h"

namespace fs = std::filesystem;

namespace {

std::string NameOfUid(uid_t uid) {
  const passwd* pw = getpwuid(uid);
  return pw && pw->pw_name ? std::string(pw->pw_name) : std::string();
}

// Held across a layout: reading the environment inside it comes back here on the same thread.
std::recursive_mutex& LayoutMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace

UnicodeString MachineUserName() {
  if (const char* pkexecUid = std::getenv("PKEXEC_UID"); pkexecUid && *pkexecUid) {
    char* end = nullptr;
    unsigned long uid = std::strtoul(pkexecUid, &end, 10);
    if (end && *end == '\0') {
      std::string name = NameOfUid(static_cast<uid_t>(uid));
      if (!name.empty()) return UnicodeString::FromUtf8(name);
    }
  }
  std::string name = NameOfUid(getuid());
  if (name.empty()) {
    const char* user = std::getenv("USER");
    name = user && *user ? user : "user";
  }
  return UnicodeString::FromUtf8(name);
}

void EnsureMachineFolders(const fs::path& setupRoot) {
  std::lock_guard<std::recursive_mutex> lock(LayoutMutex());
  static std::set<fs::path> laidOut;
  if (!laidOut.insert(setupRoot).second) return;

  // The user folders follow the environment, so a relaunched elevated process that was handed the
  // caller's USERPROFILE and APPDATA uses the caller's folders.
  const UnicodeString profile = GetEnvironmentValue(u"USERPROFILE");
  const UnicodeString appData = GetEnvironmentValue(u"APPDATA");
  const UnicodeString localAppData = GetEnvironmentValue(u"LOCALAPPDATA");
  const UnicodeString programFiles = GetEnvironmentValue(u"ProgramFiles");
  const UnicodeString programData = GetEnvironmentValue(u"ProgramData");
  const UnicodeString publicFolder = GetEnvironmentValue(u"PUBLIC");
  const UnicodeString systemRoot = GetEnvironmentValue(u"SystemRoot");
  const UnicodeString user = u"C:\\Users\\" + MachineUserName();

  auto orDefault = [](const UnicodeString& value, const UnicodeString& fallback) {
    return value.IsEmpty() ? fallback : value;
  };
  const std::vector<UnicodeString> folders = {
      orDefault(programFiles, u"C:\\Program Files"),
      orDefault(programData, u"C:\\ProgramData") + u"\\Microsoft\\Windows\\Start Menu\\Programs",
      orDefault(publicFolder, u"C:\\Users\\Public") + u"\\Desktop",
      orDefault(profile, user) + u"\\Desktop",
      orDefault(localAppData, user + u"\\AppData\\Local"),
      orDefault(appData, user + u"\\AppData\\Roaming") + u"\\Microsoft\\Windows\\Start Menu\\Programs",
      orDefault(systemRoot, u"C:\\Windows") + u"\\System32",
  };
  for (const UnicodeString& folder : folders) {
    std::optional<fs::path> host = MapWindowsPath(folder, setupRoot);
    if (!host) continue;
    std::error_code ec;
    fs::create_directories(*host, ec);
  }
}
