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
  // A fresh machine; while one is shared with death tests (below), that one, which is not removed here.
  TempMachine();
  ~TempMachine();
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path DriveC() const { return root_ / "drive_c"; }

  // Sets (or with nullptr removes) a host variable until the end of the scope. The Windows environment
  // is not rebuilt: a test that wants the new value there calls ResetEnvironment.
  void SetHost(const std::string& name, const char* value);
  void SetHost(const std::string& name, const std::string& value);

  // A death test in the threadsafe style runs the test again in a new process, which makes its own
  // machine; from now on it takes this one instead, so the test can look at what that process left.
  void ShareWithDeathTests();

 private:
  std::optional<TempFolder> folder_;  // none for a machine shared by the parent
  std::filesystem::path root_;
  std::vector<std::unique_ptr<ScopedEnv>> saved_;
};
