/*
 * Gives one test its own temporary SETUP_ROOT folder: the constructor makes it, points the
 * variable at it and rebuilds the environment; the destructor undoes both and deletes the folder,
 * ignoring errors.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Environment.h"

// A fresh SETUP_ROOT for one test, removed afterwards; the Windows environment is rebuilt on it.
class TempSetupRoot {
 public:
  TempSetupRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-winapi-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    previous_ = getenv("SETUP_ROOT") ? getenv("SETUP_ROOT") : "";
    // Kept apart from previous_, so a variable that was unset before is unset again, not set
    // empty.
    hadPrevious_ = getenv("SETUP_ROOT") != nullptr;
    setenv("SETUP_ROOT", root_.c_str(), 1);
    ResetEnvironment();
  }
  ~TempSetupRoot() {
    if (hadPrevious_) {
      setenv("SETUP_ROOT", previous_.c_str(), 1);
    } else {
      unsetenv("SETUP_ROOT");
    }
    ResetEnvironment();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path DriveC() const { return root_ / "drive_c"; }

 private:
  std::filesystem::path root_;
  std::string previous_;
  bool hadPrevious_ = false;
};
