#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Environment.h"

// A fresh SETUP_ROOT in a temporary folder for each test, and the host variables a test changes put back
// afterwards, with the Windows environment rebuilt from them.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-machine-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    SetHost("SETUP_ROOT", root_.string().c_str());
    ResetEnvironment();
  }

  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    ResetEnvironment();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Sets (or with nullptr removes) a host variable until the end of the test.
  void SetHost(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

  std::filesystem::path root_;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};
