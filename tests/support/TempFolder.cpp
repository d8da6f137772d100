/*
 * Makes a uniquely named folder under the system's temporary folder. The folder is removed with
 * everything below it when the object goes, unless Keep was called.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "winapi/DriveMap.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kv-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer in place, so host_ takes the name that was actually
  // made.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
  host_ = pattern;
}

TempFolder::~TempFolder() {
  if (keep_) return;
  std::error_code ec;
  // The content of a folder without write or search permission could not be removed otherwise (a process
  // that is not root).
  fs::permissions(host_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::recursive_directory_iterator it(host_, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code ignored;
    // symlink_status keeps a link to a folder from being followed, so permissions outside the tree
    // stay as they were.
    if (it->symlink_status(ignored).type() == fs::file_type::directory)
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  // Errors are collected in ec and ignored, so the destructor never throws.
  fs::remove_all(host_, ec);
}

UnicodeString TempFolder::Windows(const std::string& name) const {
  return WindowsPathOf(host_ / name);
}
