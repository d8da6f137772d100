#pragma once

#include <filesystem>
#include <optional>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

// A fresh SETUP_ROOT for one scope, removed afterwards; the Windows environment is rebuilt on it and, at
// the end, on the SETUP_ROOT that was there before.
class TempSetupRoot {
 public:
  TempSetupRoot();
  ~TempSetupRoot();
  TempSetupRoot(const TempSetupRoot&) = delete;
  TempSetupRoot& operator=(const TempSetupRoot&) = delete;

  const std::filesystem::path& Root() const { return folder_.Host(); }
  std::filesystem::path DriveC() const { return Root() / "drive_c"; }

 private:
  TempFolder folder_;
  std::optional<ScopedEnv> variable_;
};
