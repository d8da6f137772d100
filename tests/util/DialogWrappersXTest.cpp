#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/HostProcess.h"
#include "support/MachineFiles.h"
#include "support/TempFolder.h"
#include "support/XDriver.h"
#include "support/XvfbServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The dialog wrappers show host dialogs, which only a real X server lets a test answer: the probe program
// calls one wrapper, the test presses the key a user would and reads what the wrapper returned.
class DialogWrappersXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"home", "runtime", "bin", "root"}) fs::create_directories(temp_ / dir);
    fs::permissions(temp_ / "runtime", fs::perms::owner_all);
    fs::copy_file(KV_ARGV_RECORDER, temp_ / "bin" / "xdg-open");
    xvfb_.Start((temp_ / "xvfb.log").string());
    driver_ = std::make_unique<XDriver>(xvfb_.Display());
  }
  void TearDown() override {
    probe_.Stop(1000ms);
    driver_.reset();
    xvfb_.Stop();
  }

  void StartProbe(const std::vector<std::string>& args, const std::string& openerExit = "0") {
    std::vector<std::string> argv = {KV_DIALOG_PROBE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = {
        "PATH=" + (temp_ / "bin").string() + ":/usr/local/bin:/usr/bin:/bin",
        "HOME=" + (temp_ / "home").string(),
        "XDG_RUNTIME_DIR=" + (temp_ / "runtime").string(),
        "DISPLAY=" + xvfb_.Display(),
        "QT_QPA_PLATFORM=xcb",
        "QT_XCB_GL_INTEGRATION=none",
        "LANG=C.UTF-8",
        "SETUP_ROOT=" + (temp_ / "root").string(),
        "KV_ARGV_RECORD=" + Record().string(),
        "KV_ARGV_EXIT=" + openerExit,
    };
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    probe_.Start(argv, env, Log().string());
  }
  // Presses the keys in the window with this caption once it is up.
  void Answer(const std::string& caption, const std::vector<std::string>& keys) {
    const XWindowId window = driver_->WaitForWindow(caption, "");
    ASSERT_NE(window, 0u) << "no window " << caption;
    ASSERT_TRUE(driver_->PressKeys(window, keys));
  }
  // The probe's last output line once it has ended.
  std::string Outcome() {
    const auto status = probe_.WaitExit(15s);
    EXPECT_TRUE(status.has_value()) << "the probe did not end";
    const std::string output = NormalisedText(Log());
    const auto lastLine = output.rfind('\n');
    return lastLine == std::string::npos ? output : output.substr(lastLine + 1);
  }
  std::string Opened() {
    std::ifstream in(Record());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines.size() == 2 ? lines[1] : "<not opened>";
  }
  fs::path Record() const { return temp_ / "record.txt"; }
  fs::path Log() const { return temp_ / "probe.log"; }

  TempFolder folder_;
  const fs::path temp_ = folder_.Host();
  XvfbServer xvfb_;
  std::unique_ptr<XDriver> driver_;
  HostProcess probe_;
};

}  // namespace

TEST_F(DialogWrappersXTest, InfoMessageReturnsZeroOnceClosed) {
  StartProbe({"info", "Something to know"});
  Answer("Kelvory probe", {"Return"});
  EXPECT_EQ(Outcome(), "0 ");
}

TEST_F(DialogWrappersXTest, CancelledFolderPickerGivesMinusOne) {
  StartProbe({"select", "Browse for folder", "C:\\Users"});
  Answer("Browse for folder", {"Escape"});
  EXPECT_EQ(Outcome(), "-1 ");
}

TEST_F(DialogWrappersXTest, ChosenFolderComesBackInWindowsForm) {
  fs::create_directories(temp_ / "root" / "drive_c" / "Chosen");
  StartProbe({"select", "Browse for folder", "C:\\Chosen"});
  Answer("Browse for folder", {"Return"});
  EXPECT_EQ(Outcome(), "0 C:\\Chosen");
}

// A link the shell could not open is reported in a message; the action still returns 0 once it is closed.
TEST_F(DialogWrappersXTest, FailedContactLinksAreReportedInAMessage) {
  for (const char* action : {"web", "mail"}) {
    SCOPED_TRACE(action);
    StartProbe({action}, "3");
    Answer("Kelvory probe", {"Return"});
    EXPECT_EQ(Outcome(), "0 ");
    EXPECT_NE(Opened(), "<not opened>");
    fs::remove(Record());
  }
}

TEST_F(DialogWrappersXTest, OpenedContactLinksShowNoMessage) {
  struct Case {
    const char* action;
    const char* scheme;
  } cases[] = {{"web", "https://"}, {"mail", "mailto:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    StartProbe({c.action});
    EXPECT_EQ(Outcome(), "0 ");  // ends by itself: nothing waited for an answer
    EXPECT_EQ(Opened().rfind(c.scheme, 0), 0u) << Opened();
    fs::remove(Record());
  }
}
