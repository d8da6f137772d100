#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

// A fresh SETUP_ROOT in a temporary folder for each test, and the host variables a test changes put back
// afterwards, with the Windows environment rebuilt from them.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets (or with nullptr removes) a host variable until the end of the test.
  void SetHost(const std::string& name, const char* value);

  std::filesystem::path root_;

 private:
  std::optional<TempFolder> folder_;
  // Put back newest first, so the value from before the test is the one that stays.
  std::vector<std::unique_ptr<ScopedEnv>> saved_;
};
