/*
 * Runs the setup and uninstall programs as child processes with a small, hand-built environment
 * that holds no display, and checks that each one prints a hint and ends with -1. The fixture
 * makes a temporary folder with "machine" and "home" inside it, and Environment points SETUP_ROOT
 * and HOME at those two folders. That lets the test prove the programs gave up before writing
 * anything.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/HostProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Started where there is no display, as a user might from a text console or over ssh.
class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(temp_ / "machine");
    fs::create_directories(temp_ / "home");
  }
  std::vector<std::string> Environment(const char* platform) const {
    // The list names only these variables and no display variable. Because HOME and SETUP_ROOT
    // lead into the temporary folder, anything the program writes lands where the test checks.
    std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + (temp_ / "home").string(),
                                    "LANG=C.UTF-8", "SETUP_ROOT=" + (temp_ / "machine").string()};
    // The "xcb" cases ask Qt for an X11 platform even though no display is set, and the programs
    // must still refuse to start.
    if (platform != nullptr) env.push_back(std::string("QT_QPA_PLATFORM=") + platform);
    // Sanitizer settings are passed through so that instrumented builds of the programs run with
    // the same options as the test.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    return env;
  }

  TempFolder folder_;
  // Members are initialised in the order they are declared, so folder_ has to come before temp_,
  // which calls its Host().
  const fs::path temp_ = folder_.Host();
};

}  // namespace

TEST_F(NoDisplay, TheProgramsSayThatTheyNeedADisplayAndEndWithMinusOneHavingCreatedNothing) {
  struct Case {
    const char* program;
    const char* platform;  // null: QT_QPA_PLATFORM not set
  } cases[] = {{KV_SETUP_PROGRAM, nullptr},
               {KV_SETUP_PROGRAM, "xcb"},
               {KV_UNINSTALL_PROGRAM, nullptr},
               {KV_UNINSTALL_PROGRAM, "xcb"}};
  for (const Case& c : cases) {
    const std::string name = fs::path(c.program).filename().string();
    SCOPED_TRACE(name + " with QT_QPA_PLATFORM " + (c.platform ? c.platform : "unset"));
    const CommandResult r = RunCommand({c.program}, Environment(c.platform), std::chrono::seconds(30));
    // The programs return -1, and a POSIX exit status keeps only its low 8 bits, so the test sees
    // 255.
    EXPECT_EQ(r.exitCode, 255) << r.output;
    EXPECT_NE(r.output.find("No display: " + name +
                            " is a graphical program. Run it on a desktop session, or "
                            "under a virtual display:  xvfb-run -a " +
                            c.program),
              std::string::npos)
        << r.output;
    // Both folders must still be empty, which means the display check comes before any layout of
    // the emulated machine or the home folder.
    EXPECT_TRUE(fs::is_empty(temp_ / "machine")) << "the emulated machine was laid out";
    EXPECT_TRUE(fs::is_empty(temp_ / "home"));
  }
}
