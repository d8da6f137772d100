#include "support/MachineTest.h"

#include "winapi/Environment.h"

void MachineTest::SetUp() {
  folder_.emplace();
  root_ = folder_->Host();
  SetHost("SETUP_ROOT", root_.string().c_str());
  ResetEnvironment();
}

void MachineTest::TearDown() {
  while (!saved_.empty()) saved_.pop_back();
  ResetEnvironment();
  folder_.reset();
}

void MachineTest::SetHost(const std::string& name, const char* value) {
  saved_.push_back(std::make_unique<ScopedEnv>(name.c_str(), value));
}
