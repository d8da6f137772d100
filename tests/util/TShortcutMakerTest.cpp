#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/TempMachine.h"
#include "util/TShortcutMaker.h"
#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/ShellLink.h"

namespace {

// The value lnkinfo prints for a label, or "<absent>".
std::string LnkField(const std::string& report, const std::string& label) {
  const std::regex line("^\\s*" + label + "\\s*:\\s*(.*)$", std::regex::multiline);
  std::smatch m;
  return std::regex_search(report, m, line) ? m[1].str() : "<absent>";
}

std::string LnkReport(const UnicodeString& linkFile) {
  const auto host = HostPathOf(linkFile);
  if (!host) return "<unmapped>";
  int code = 0;
  std::string report = RunProgram({"lnkinfo", host->string()}, &code);
  return code == 0 ? report : "<lnkinfo failed> " + report;
}

int CreateWithFreshMaker(const UnicodeString& link, const UnicodeString& target,
                         const UnicodeString& description, const UnicodeString& icon, int iconIndex,
                         const UnicodeString& workingDir) {
  std::unique_ptr<TShortcutMaker> maker(new TShortcutMaker());
  return maker->CreateShortcut(link, target, description, icon, iconIndex, workingDir);
}

// True when this thread holds no COM initialisation: a first CoInitialize answers S_OK.
bool ComIsUninitialised() {
  const HRESULT hr = CoInitialize(nullptr);
  CoUninitialize();
  return hr == S_OK;
}

class ShortcutMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.DriveC() / "Users" / "Public" / "Desktop");
    std::filesystem::create_directories(root_.DriveC() / "Program Files" / "Kelvory Ünï");
    std::ofstream(root_.DriveC() / "Program Files" / "Kelvory Ünï" / "kelvory.exe") << "program";
  }
  TempMachine root_;
};

}  // namespace

TEST_F(ShortcutMakerTest, WritesEveryValueIntoTheLink) {
  struct Case {
    const char* link;
    const char* target;
    const char* description;
    const char* icon;
    int iconIndex;
    const char* workingDir;
  } cases[] = {
      {"C:\\Users\\Public\\Desktop\\Kelvory.lnk", "C:\\Program Files\\Kelvory Ünï\\kelvory.exe",
       "Kelvory 1.0", "C:\\Program Files\\Kelvory Ünï\\kelvory.exe", 2, "C:\\Program Files\\Kelvory Ünï"},
      {"C:\\Users\\Public\\Desktop\\Δοκιμή; with spaces.lnk", "C:\\Δοκιμή\\app.exe", "Περιγραφή ✓",
       "C:\\icons.dll", 0, "C:\\Δοκιμή"},
      // Empty texts give a link without those properties, and the call still succeeds.
      {"C:\\Users\\Public\\Desktop\\bare.lnk", "C:\\Program Files\\Kelvory Ünï\\kelvory.exe", "", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_EQ(CreateWithFreshMaker(c.link, c.target, c.description, c.icon, c.iconIndex, c.workingDir), 0);
    const std::string report = LnkReport(c.link);
    auto expect = [&](const char* label, const std::string& value) {
      EXPECT_EQ(LnkField(report, label), value.empty() ? "<absent>" : value) << report;
    };
    expect("Local path", c.target);
    expect("Description", c.description);
    expect("Icon location", c.icon);
    expect("Working directory", c.workingDir);
    EXPECT_EQ(LnkField(report, "Icon index"), std::to_string(c.iconIndex)) << report;
    EXPECT_TRUE(ComIsUninitialised());
  }
}

TEST_F(ShortcutMakerTest, ShortFormWritesTargetAndDescriptionOnly) {
  std::unique_ptr<TShortcutMaker> maker(new TShortcutMaker());
  const UnicodeString link = "C:\\Users\\Public\\Desktop\\short.lnk";
  ASSERT_EQ(maker->CreateShortcut(link, "C:\\Program Files\\Kelvory Ünï\\kelvory.exe", "Short"), 0);
  const std::string report = LnkReport(link);
  EXPECT_EQ(LnkField(report, "Local path"), "C:\\Program Files\\Kelvory Ünï\\kelvory.exe") << report;
  EXPECT_EQ(LnkField(report, "Description"), "Short") << report;
  EXPECT_EQ(LnkField(report, "Working directory"), "<absent>") << report;
  EXPECT_EQ(LnkField(report, "Icon location"), "<absent>") << report;
}

TEST_F(ShortcutMakerTest, FailedSaveGivesMinusOneAndLeavesNoFile) {
  const char* unwritable[] = {
      "C:\\No Such Folder\\Kelvory.lnk",  // the folder must already exist
      "Q:\\Kelvory.lnk",                  // a drive the machine does not have
  };
  for (const char* link : unwritable) {
    SCOPED_TRACE(link);
    EXPECT_EQ(CreateWithFreshMaker(link, "C:\\Program Files\\Kelvory Ünï\\kelvory.exe", "d", "", 0, ""), -1);
    EXPECT_TRUE(ComIsUninitialised());
  }
  EXPECT_FALSE(std::filesystem::exists(root_.DriveC() / "No Such Folder"));
}

// On a thread that already holds an initialisation the call's own CoInitialize answers S_FALSE and must
// still be balanced by exactly one CoUninitialize: the caller's initialisation survives the call.
TEST_F(ShortcutMakerTest, BalancesItsOwnInitialisationOnAnInitialisedThread) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CreateWithFreshMaker("C:\\Users\\Public\\Desktop\\a.lnk", "C:\\a.exe", "", "", 0, ""), 0);
  EXPECT_EQ(CreateWithFreshMaker("C:\\Missing\\b.lnk", "C:\\a.exe", "", "", 0, ""), -1);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // still one level from above, plus this one
  CoUninitialize();
  CoUninitialize();
  EXPECT_TRUE(ComIsUninitialised());
}

// When the call's own CoInitialize fails it must not call CoUninitialize: that would release the
// caller's initialisation. The thread's multithreaded apartment makes CoInitialize fail.
TEST_F(ShortcutMakerTest, FailedInitialisationGivesMinusOneAndLeavesTheCallersInitialisation) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CreateWithFreshMaker("C:\\Users\\Public\\Desktop\\c.lnk", "C:\\a.exe", "", "", 0, ""), -1);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);  // the caller's level survived
    CoUninitialize();
    CoUninitialize();
  }).join();
  EXPECT_FALSE(std::filesystem::exists(root_.DriveC() / "Users" / "Public" / "Desktop" / "c.lnk"));
}

TEST(ShortcutMakerText, ErrorTextIsFixed) {
  TShortcutMaker maker;
  UnicodeString text = "previous";
  EXPECT_EQ(maker.GetErrorText(text), 0);
  EXPECT_EQ(text, UnicodeString("Error creating the shortcut"));
}
