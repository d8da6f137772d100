/*
 * Creates a private session's folders below one folder and builds the environment list for a
 * program started in that session. The list is built from scratch, and only the sanitizer options
 * are taken over from this process.
 */
#include "support/PrivateSession.h"

#include <cstdlib>

namespace fs = std::filesystem;

void MakeSessionFolders(const fs::path& folder) {
  // create_directories succeeds on folders that already exist, so the same session folder can be
  // prepared twice.
  for (const char* name : kSessionFolders) fs::create_directories(folder / name);
  fs::permissions(folder / "runtime", fs::perms::owner_all);
}

std::vector<std::string> SessionEnvironment(const fs::path& folder, const std::string& display,
                                            const fs::path& setupRoot) {
  std::vector<std::string> env = {
      "PATH=/usr/local/bin:/usr/bin:/bin",
      "HOME=" + (folder / "home").string(),
      "XDG_DATA_HOME=" + (folder / "xdg-data").string(),
      "XDG_CONFIG_HOME=" + (folder / "xdg-config").string(),
      "XDG_CACHE_HOME=" + (folder / "xdg-cache").string(),
      "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
      "DISPLAY=" + display,
      "QT_QPA_PLATFORM=xcb",
      "QT_XCB_GL_INTEGRATION=none",
      "LANG=C.UTF-8",
      "SETUP_ROOT=" + setupRoot.string(),
  };
  // Only the sanitizer variables set in this process are passed on; an unset one gets no empty
  // entry.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}
