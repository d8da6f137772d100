#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

// An emulated machine for one scope: SETUP_ROOT names a fresh temporary folder and the Windows
// environment is rebuilt on it. At the end the host variables set through it are put back, newest first,
// the environment is rebuilt on what was there before, and the folder is removed.
class TempMachine {
 public:
  TempMachine();
  // The machine at root, which someone else made and removes (a death test's parent process).
  explicit TempMachine(const std::filesystem::path& root);
  ~TempMachine();
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path DriveC() const { return root_ / "drive_c"; }

  // Sets (or with nullptr removes) a host variable until the end of the scope. The Windows environment
  // is not rebuilt: a test that wants the new value there calls ResetEnvironment.
  void SetHost(const std::string& name, const char* value);
  void SetHost(const std::string& name, const std::string& value);

 private:
  std::optional<TempFolder> folder_;
  std::filesystem::path root_;
  std::vector<std::unique_ptr<ScopedEnv>> saved_;
};
