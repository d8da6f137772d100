/*
 * Creates a fresh TempMachine before each test, keeping its root, and destroys it afterwards.
 */
#include "support/MachineTest.h"

void MachineTest::SetUp() {
  machine_.emplace();
  root_ = machine_->Root();
}

void MachineTest::TearDown() {
  machine_.reset();
}

void MachineTest::SetHost(const std::string& name, const char* value) {
  machine_->SetHost(name, value);
}
