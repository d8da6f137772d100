#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

class TTimer;

// A fixture for the installer's UI tests: an emulated machine in a temporary SETUP_ROOT, a fresh
// environment table, the one settings object, and death tests that start the program anew.
class RunTestMachine : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host path of a Windows path on the test machine.
  std::filesystem::path Host(const std::string& windowsPath) const;

  std::filesystem::path root_;

 private:
  std::string oldRoot_;
};

// Runs action every interval milliseconds inside whatever event loop runs, until the timer is freed.
TTimer* EveryMs(int interval, std::function<void()> action);
