/*
 * Drives the shell wrappers on a GUI test machine: RunShellExecute starting a recording program
 * with parameters and a working folder, several failing calls that each give -1 without starting
 * anything, web addresses handed to an xdg-open found first on PATH, and copying text to the
 * clipboard with and without a clipboard service. SetUp installs the recorder twice, under drive C
 * and as xdg-open, and points KV_ARGV_RECORD at one record file. Each started program writes its
 * working folder and then its arguments there.
 */
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/TForm.h"
#include "fmx/TPlatformServices.h"
#include "fmx/TTimer.h"
#include "support/GuiTest.h"
#include "support/ModalScript.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempMachine.h"
#include "util/ShellWrappers.h"
#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/ShellExecute.h"

namespace fs = std::filesystem;

namespace {

// A machine with the recording program installed as "C:\Tools Dir\recorder.exe" and, on PATH, as
// xdg-open; each start writes its working folder and arguments to record().
class ShellWrappersTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    tools_ = root_.DriveC() / "Tools Dir";
    fs::create_directories(tools_);
    fs::copy_file(KV_ARGV_RECORDER, tools_ / "recorder.exe");
    fs::create_directories(root_.Root() / "bin");
    fs::copy_file(KV_ARGV_RECORDER, root_.Root() / "bin" / "xdg-open");
    record_ = root_.Root() / "record.txt";
    recordEnv_ = std::make_unique<ScopedEnv>("KV_ARGV_RECORD", record_.string());
    const char* path = getenv("PATH");
    // The machine's bin folder goes first on PATH, so its recorder is found as xdg-open before any
    // opener of the host.
    pathEnv_ =
        std::make_unique<ScopedEnv>("PATH", (root_.Root() / "bin").string() + ":" + (path ? path : ""));
    // The form has no owner. TearDown deletes it before GuiTest::TearDown counts the forms left,
    // because the count would fail the other way round.
    form_ = TForm::CreateNew(nullptr);
  }
  void TearDown() override {
    delete form_;
    GuiTest::TearDown();
  }
  // What the started program recorded: its working folder, then its arguments. Removes the record.
  std::vector<std::string> Recorded() {
    // The record is removed after it is read, so the next case waits for a fresh one and never
    // reads the last case's lines.
    std::vector<std::string> lines = WaitForLines(record_);
    fs::remove(record_);
    return lines;
  }

  TempMachine root_;
  fs::path tools_;
  fs::path record_;
  std::unique_ptr<ScopedEnv> recordEnv_;
  std::unique_ptr<ScopedEnv> pathEnv_;
  TForm* form_ = nullptr;
};

}  // namespace

TEST_F(ShellWrappersTest, StartsTheProgramWithItsParametersAndFolder) {
  fs::create_directories(root_.DriveC() / "Work Folder");
  const UnicodeString empty;
  // The quoted words must come through as one argument, and the semicolon must not split an
  // argument.
  const UnicodeString words = "one \"two three\" fo;ur";
  const UnicodeString work = "C:\\Work Folder";
  // The expected working folders are the canonical host paths of the machine folders.
  const std::string toolsDir = fs::canonical(tools_).string();
  const std::string workDir = fs::canonical(root_.DriveC() / "Work Folder").string();
  struct Case {
    const char* verb;
    const UnicodeString* parameters;
    const UnicodeString* directory;
    std::vector<std::string> expected;  // working folder, then the arguments
  } cases[] = {
      {"open", nullptr, nullptr, {toolsDir}},
      {"open", &empty, nullptr, {toolsDir}},
      {"open", &words, nullptr, {toolsDir, "one", "two three", "fo;ur"}},
      {"open", &words, &work, {workDir, "one", "two three", "fo;ur"}},
      {"open", nullptr, &empty, {toolsDir}},
      {"runas", &words, &work, {workDir, "one", "two three", "fo;ur"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.verb << " " << (c.parameters ? c.parameters->ToUtf8() : "<null>")
                                    << " in " << (c.directory ? c.directory->ToUtf8() : "<null>"));
    // The runas case runs only as root.
    if (UnicodeString(c.verb) == "runas" && geteuid() != 0) {
      // Elevating a process that is not root asks for a password through pkexec.
      continue;
    }
    ASSERT_EQ(RunShellExecute(form_->Handle(), c.verb, "C:\\Tools Dir\\recorder.exe", c.parameters,
                              c.directory, SW_SHOWNORMAL),
              0);
    EXPECT_EQ(Recorded(), c.expected);
  }
}

// Each of these cases must return -1, and none of them may create the record file.
TEST_F(ShellWrappersTest, ShellFailuresGiveMinusOne) {
  const UnicodeString missingFolder = "C:\\No Such Folder";
  struct Case {
    const char* verb;
    const char* file;
    const UnicodeString* directory;
  } cases[] = {
      {"open", "C:\\Tools Dir\\missing.exe", nullptr},  // 2: file not found
      {"open", "C:\\No Such Folder\\a.exe", nullptr},   // 3: path not found
      {"open", "", nullptr},                            // an empty file name
      {"open", "C:\\Tools Dir\\recorder.exe", &missingFolder},
      {"print", "C:\\Tools Dir\\recorder.exe", nullptr},  // a verb the file has no association for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.verb << " " << c.file);
    EXPECT_EQ(RunShellExecute(form_->Handle(), c.verb, c.file, nullptr, c.directory, SW_SHOWNORMAL), -1);
  }
  EXPECT_FALSE(fs::exists(record_)) << "no failing call may start the program";
}

TEST_F(ShellWrappersTest, WebAddressesGoToTheDesktopOpener) {
  // The whole address, space included, reaches the opener as a single argument, the second
  // recorded line.
  ASSERT_EQ(RunShellExecute(form_->Handle(), "open", "https://zandrik.example/a b", nullptr, nullptr,
                            SW_SHOWNORMAL),
            0);
  const std::vector<std::string> lines = Recorded();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "https://zandrik.example/a b");

  // The opener answering "no method available" is a failure of the shell.
  ScopedEnv fails("KV_ARGV_EXIT", "3");
  EXPECT_EQ(
      RunShellExecute(form_->Handle(), "open", "https://zandrik.example/", nullptr, nullptr, SW_SHOWNORMAL),
      -1);
}

// The host service is taken first so that the copied text can be read back through it.
TEST_F(ShellWrappersTest, ClipboardGetsTheTextAndAMissingServiceIsIgnored) {
  IFMXClipboardService* host = nullptr;
  ASSERT_TRUE(TPlatformServices::Current()->SupportsPlatformService(IID_IFMXClipboardService, host));
  EXPECT_EQ(CopyTextToClipboard("Kelvory ✓ clip"), 0);
  EXPECT_EQ(host->GetClipboard().AsString(), UnicodeString("Kelvory ✓ clip"));

  // With the service removed, CopyTextToClipboard still returns 0 and the clipboard keeps its
  // earlier text. The service is put back before that check so later tests still have it.
  TPlatformServices::Current()->SetClipboardService(nullptr);
  EXPECT_EQ(CopyTextToClipboard("not copied"), 0);
  TPlatformServices::Current()->SetClipboardService(host);
  EXPECT_EQ(host->GetClipboard().AsString(), UnicodeString("Kelvory ✓ clip"));
}
