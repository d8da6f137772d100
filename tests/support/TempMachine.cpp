/*
 * Chooses the machine folder: the one shared through KV_TEST_SHARED_MACHINE, or a freshly made
 * one. Each host variable set here is recorded in saved_ so that the destructor can undo it.
 */
#include "support/TempMachine.h"

#include <cstdlib>

#include "winapi/Environment.h"

namespace {
const char* const kSharedRoot = "KV_TEST_SHARED_MACHINE";
}

TempMachine::TempMachine() {
  if (const char* shared = std::getenv(kSharedRoot)) {
    root_ = shared;
  } else {
    folder_.emplace();
    root_ = folder_->Host();
  }
  SetHost("SETUP_ROOT", root_.string());
  ResetEnvironment();
}

TempMachine::~TempMachine() {
  while (!saved_.empty()) saved_.pop_back();
  ResetEnvironment();
}

void TempMachine::SetHost(const std::string& name, const char* value) {
  saved_.push_back(std::make_unique<ScopedEnv>(name.c_str(), value));
}

void TempMachine::SetHost(const std::string& name, const std::string& value) {
  SetHost(name, value.c_str());
}

void TempMachine::ShareWithDeathTests() {
  SetHost(kSharedRoot, root_.string());
}
