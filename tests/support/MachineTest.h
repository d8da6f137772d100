#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/TempMachine.h"

// A fresh emulated machine for each test (TempMachine), gone after the test with the host variables the
// test set through SetHost.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets (or with nullptr removes) a host variable until the end of the test.
  void SetHost(const std::string& name, const char* value);

  std::filesystem::path root_;

 private:
  std::optional<TempMachine> machine_;
};
