#include "support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "winapi/DriveMap.h"

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kv-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
  host_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(host_, ec);
}

UnicodeString TempFolder::Windows(const std::string& name) const {
  return WindowsPathOf(host_ / name);
}
