#include "RunTestMachine.h"

#include <stdlib.h>

#include "DriveMap.h"
#include "Environment.h"
#include "SetupSettings.h"
#include "TApplication.h"
#include "TTimer.h"

void RunTestMachine::SetUp() {
  // The program ends itself through exit; a death test must start it afresh, not fork a Qt process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  char pattern[] = "/tmp/kv-run-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = pattern;
  oldRoot_ = getenv("SETUP_ROOT") ? getenv("SETUP_ROOT") : "";
  setenv("SETUP_ROOT", root_.c_str(), 1);
  ResetEnvironment();
  Application->Initialize();
  SetupSettings = new TSetupSettings();
}

void RunTestMachine::TearDown() {
  delete SetupSettings;
  SetupSettings = nullptr;
  if (oldRoot_.empty()) {
    unsetenv("SETUP_ROOT");
  } else {
    setenv("SETUP_ROOT", oldRoot_.c_str(), 1);
  }
  ResetEnvironment();
  std::filesystem::remove_all(root_);
}

std::filesystem::path RunTestMachine::Host(const std::string& windowsPath) const {
  auto host = HostPathOf(UnicodeString(windowsPath));
  return host ? *host : std::filesystem::path();
}

TTimer* EveryMs(int interval, std::function<void()> action) {
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(interval);
  timer->OnTimer = [action](TObject*) { action(); };
  timer->SetEnabled(true);
  return timer;
}
