#include "support/TempMachine.h"

#include "winapi/Environment.h"

TempMachine::TempMachine() : folder_(std::in_place) {
  root_ = folder_->Host();
  SetHost("SETUP_ROOT", root_.string());
  ResetEnvironment();
}

TempMachine::TempMachine(const std::filesystem::path& root) : root_(root) {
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
