/*
 * Tests of the installing page's run: extracting payloads, writing shortcuts, the install and
 * uninstall records, the log and progress label, and how failures end the process. RunPage shows
 * the page without a modal loop and pumps messages until the log's last line reports success,
 * recording each distinct progress label along the way. Failure cases run in EXPECT_EXIT children,
 * where the page is shown modally and the dialog and log text are matched on stderr; afterwards
 * the parent inspects the files left behind. Head, ManifestUninstallLines and Tail build the
 * expected record contents, and the tests join them in the order the records hold them.
 */
#include "installer/Unit6.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RunTestMachine.h"
#include "crt/crt.h"
#include "fmx/TAction.h"
#include "fmx/TApplication.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "installer/Unit7.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "pack/tzkprogressbar_class.h"
#include "pack/tzktimer_class.h"
#include "support/HostFiles.h"
#include "support/MachineFiles.h"
#include "system/SysUtilsFiles.h"
#include "system/TRegistry.h"
#include "system/TStrings.h"
#include "winapi/Environment.h"
#include "winapi/Resources.h"

namespace {

class InstallRun : public RunTestMachine {
 protected:
  void SetUp() override {
    RunTestMachine::SetUp();
    dir_ = SetupSettings->GetInstallDirectory().ToUtf8();
    // The ini payload goes under LOCALAPPDATA, not under the install folder.
    local_ = Utf16ToUtf8(GetEnvironmentValue(u"LOCALAPPDATA"));
    desktop_ = SetupSettings->GetUserDesktopDir().ToUtf8();
    programs_ = SetupSettings->GetUserProgramsDir().ToUtf8();
  }
  void TearDown() override {
    page_.reset();
    RunTestMachine::TearDown();
  }

  // Shows the page as the wizard does, without a modal loop of its own, and lets its timer start the run;
  // the label texts are sampled while the run lets the framework process its messages.
  void RunPage() {
    page_.reset(new TForm7(nullptr));
    page_->Show();
    auto sample = [this] {
      std::string text = page_->LabelProgress->Text().ToUtf8();
      // Skips the initial "0" and repeated values, so labels_ holds each distinct label once, in
      // order.
      if (text != "0" && (labels_.empty() || labels_.back() != text)) labels_.push_back(text);
    };
    // Every item after the first adds a log line while the label still shows the item before it, and the
    // last line follows the last item: sampling there sees every value.
    dynamic_cast<TStringList*>(page_->MemoLog->Lines())->OnChange = [sample](TStrings*) { sample(); };
    // A timer only runs while the run lets the framework process its messages.
    std::unique_ptr<TTimer> sampler(EveryMs(1, [this] {
      // Counts ticks while the label shows progress and the run has not finished; each tick shows
      // that the framework handled messages during the run.
      if (page_->LabelProgress->Text().Pos("% progress") > 0 && !Finished()) ++ticksDuringRun_;
    }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The 30-second deadline turns a run that never ends into a failure instead of a hang.
    while (!Finished()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run did not end";
      Application->ProcessMessages();
    }
    // Detaches the handler, which refers to this fixture through sample, while the page lives on
    // in page_.
    dynamic_cast<TStringList*>(page_->MemoLog->Lines())->OnChange = nullptr;
    // Up to two labels may pass without a tick: five labels need at least three ticks.
    EXPECT_GE(ticksDuringRun_, static_cast<int>(labels_.size()) - 2)
        << "the run processes messages after each item";
  }
  bool Finished() const {
    TStrings* log = page_->MemoLog->Lines();
    // Finished means the last log line is the success text; a failed run never writes it, so only
    // the deadline ends such a wait.
    return log->Count() > 0 && log->Get(log->Count() - 1) == "This process has been successfully completed";
  }

  std::vector<std::string> ManifestUninstallLines() const {
    return {"RESOURCE=" + dir_ + "\\kelvory.exe", "RESOURCEINI=" + local_ + "\\Kelvory\\kelvory.ini",
            "RESOURCE=" + dir_ + "\\kelvory.chm", "RESOURCE=" + dir_ + "\\uninstall.exe"};
  }
  std::vector<std::string> Head() const {
    return {"SOFTWARENAME=Kelvory", "SOFTWAREVERSION=1.0", "INSTALLFORALLUSERS=False",
            "INSTALLDIRECTORY=" + dir_};
  }
  std::vector<std::string> Tail() const {
    return {"FILE=kelvory.dat", "REGKEYHOME=meonly;Software\\Kelvory", "DIRECTORY=" + dir_};
  }
  static void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
  }

  std::unique_ptr<TForm7> page_;
  std::vector<std::string> labels_;
  int ticksDuringRun_ = 0;
  std::string dir_, local_, desktop_, programs_;
};

TEST_F(InstallRun, WithoutShortcutsWritesThePayloadsAndBothRecords) {
  SetupSettings->SetDesktopShortcut(false);
  SetupSettings->SetStartMenuShortcut(false);
  RunPage();

  // Four items without shortcuts, so each one adds 25%: 1 of 4 gives 25 and 3 of 4 gives 75.
  EXPECT_EQ(labels_, (std::vector<std::string>{"0% progress", "25% progress", "50% progress", "75% progress",
                                               "100% progress"}));
  // Max equals the item count, and Value reaches it at the end.
  EXPECT_EQ(page_->pBar->Max(), 4);
  EXPECT_EQ(page_->pBar->Value(), 4);

  EXPECT_EQ(ReadHostFile(Host(dir_ + "\\kelvory.exe")), Embedded("RESOURCE_1"));
  EXPECT_EQ(ReadHostFile(Host(local_ + "\\Kelvory\\kelvory.ini")), Embedded("RESOURCE_2"));
  EXPECT_EQ(ReadHostFile(Host(dir_ + "\\kelvory.chm")), Embedded("RESOURCE_3"));
  EXPECT_EQ(ReadHostFile(Host(dir_ + "\\uninstall.exe")), Embedded("RESOURCE_4"));
  // Guards the comparisons above against both sides being empty.
  EXPECT_FALSE(Embedded("RESOURCE_1").empty());
  EXPECT_FALSE(std::filesystem::exists(Host(desktop_ + "\\Kelvory.lnk")));

  std::vector<std::string> uninstall = Head();
  Append(uninstall, ManifestUninstallLines());
  Append(uninstall, Tail());
  EXPECT_EQ(RecordLines(Host(dir_ + "\\uninstall.dat")), uninstall);
  std::vector<std::string> install = Head();
  // The install record holds the head and the registry key line only, with no payload lines.
  install.push_back("REGKEYHOME=meonly;Software\\Kelvory");
  EXPECT_EQ(RecordLines(Host(dir_ + "\\kelvory.dat")), install);

  EXPECT_EQ(Lines(page_->MemoLog->Lines()),
            (std::vector<std::string>{
                "Saving file:" + dir_ + "\\kelvory.exe", "Saving file:" + local_ + "\\Kelvory\\kelvory.ini",
                "Saving file:" + dir_ + "\\kelvory.chm", "Saving file:" + dir_ + "\\uninstall.exe",
                "This process has been successfully completed"}));
  // The manifest holds no registry item: the run leaves the user's hive alone.
  TRegistry user(KEY_READ);
  user.RootKey = HKEY_CURRENT_USER;
  EXPECT_FALSE(user.KeyExists("Software\\Kelvory"));
  EXPECT_TRUE(SetupSettings->GetLaunchReady());
  EXPECT_EQ(SetupSettings->GetLaunchDirectory().ToUtf8(), dir_);
  EXPECT_EQ(SetupSettings->GetLaunchFile().ToUtf8(), dir_ + "\\kelvory.exe");
}

TEST_F(InstallRun, WithBothShortcutsAppendsThreeLinksAfterTheManifest) {
  RunPage();

  // Seven items, four payloads and three links: 1 of 7 is 14.28, shown as 14, and 6 of 7 is 85.7,
  // shown as 85, so the percentages are truncated.
  EXPECT_EQ(labels_,
            (std::vector<std::string>{"0% progress", "14% progress", "28% progress", "42% progress",
                                      "57% progress", "71% progress", "85% progress", "100% progress"}));
  const std::string links[] = {desktop_ + "\\Kelvory.lnk", programs_ + "\\Kelvory.lnk",
                               programs_ + "\\Uninstall Kelvory.lnk"};
  const std::string targets[] = {dir_ + "\\kelvory.exe", dir_ + "\\kelvory.exe", dir_ + "\\uninstall.exe"};
  std::vector<std::string> uninstall = Head();
  Append(uninstall, ManifestUninstallLines());
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(links[i]);
    auto fields = ReadLinkFields(Host(links[i]));
    EXPECT_EQ(fields["Local path"], targets[i]);
    EXPECT_EQ(fields["Working directory"], dir_);
    EXPECT_EQ(fields["Description"], "Kelvory");
    // Link lines follow the payload lines and come before the tail.
    uninstall.push_back("LNKFILE=" + links[i]);
    log.push_back("Shortcut created:" + links[i]);
  }
  Append(uninstall, Tail());
  EXPECT_EQ(RecordLines(Host(dir_ + "\\uninstall.dat")), uninstall);
  std::vector<std::string> memo = Lines(page_->MemoLog->Lines());
  ASSERT_EQ(memo.size(), 8u);
  // Of the eight log lines, the first four are payloads, the next three are shortcuts and the last
  // is the success line.
  EXPECT_EQ(std::vector<std::string>(memo.begin() + 4, memo.begin() + 7), log);
}

TEST_F(InstallRun, NextWaitsForTheRunAndTakesTheFocusAfterIt) {
  page_.reset(new TForm7(nullptr));
  // The page has not been shown, so no run has started: Next is disabled and the label still reads
  // "0".
  EXPECT_FALSE(page_->btnNext->AbsoluteEnabled()) << "Next is locked until the run has ended";
  EXPECT_EQ(page_->LabelProgress->Text(), "0");
  EXPECT_EQ(page_->LabelPleaseWait->Text(), "Please wait while Kelvory is being installed on this computer.");
  EXPECT_EQ(page_->Caption(), "Setup Kelvory 1.0");
  EXPECT_EQ(page_->MemoLog->Lines()->Count(), 0);
  // Destroyed so that RunPage can build a fresh page for the run.
  page_.reset();

  SetupSettings->SetStartMenuShortcut(false);
  RunPage();
  EXPECT_TRUE(page_->btnNext->AbsoluteEnabled());
  Application->ProcessMessages();
  // Focus moves on a later message, so messages are processed once more before it is checked.
  EXPECT_TRUE(page_->btnNext->IsFocused());
  EXPECT_FALSE(page_->pTimer->Enabled());
}

TEST_F(InstallRun, ASecondTimerTickDoesNothing) {
  SetupSettings->SetStartMenuShortcut(false);
  RunPage();
  const int items = SetupSettings->GetInstallItems()->Count();
  const int lines = page_->MemoLog->Lines()->Count();
  // Calls the timer handler directly after the run; the item count and log length must stay the
  // same, so a second tick installs nothing again.
  page_->pTimerTimer(page_->pTimer);
  EXPECT_EQ(SetupSettings->GetInstallItems()->Count(), items);
  EXPECT_EQ(page_->MemoLog->Lines()->Count(), lines);
}

TEST_F(InstallRun, AnExistingDestinationIsUsedAsItIs) {
  std::filesystem::create_directories(Host(dir_));
  // A file of the user's own in the destination must survive the run.
  std::ofstream(Host(dir_ + "\\keep.txt")) << "mine";
  SetupSettings->SetDesktopShortcut(false);
  SetupSettings->SetStartMenuShortcut(false);
  RunPage();
  EXPECT_TRUE(std::filesystem::exists(Host(dir_ + "\\keep.txt")));
  EXPECT_TRUE(std::filesystem::exists(Host(dir_ + "\\kelvory.dat")));
}

TEST_F(InstallRun, AFailingShortcutEndsWithTheKindInTheMessageBothRecordsAndCode255) {
  // The user's desktop is gone, so the first shortcut cannot be saved.
  std::filesystem::remove_all(Host(desktop_));
  ShareMachineWithDeathTests();
  EXPECT_EXIT(
      {
        auto* page = new TForm7(nullptr);
        AnswerDialogs(page);
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(255), "DIALOG:Kelvory\\|Code:LNKFILE, error run installer for install Kelvory");

  // Although the run failed at the first shortcut, both records were written, with every payload
  // line and no link line.
  std::vector<std::string> uninstall = Head();
  Append(uninstall, ManifestUninstallLines());
  Append(uninstall, Tail());
  EXPECT_EQ(RecordLines(Host(dir_ + "\\uninstall.dat")), uninstall);
  std::vector<std::string> install = Head();
  install.push_back("REGKEYHOME=meonly;Software\\Kelvory");
  EXPECT_EQ(RecordLines(Host(dir_ + "\\kelvory.dat")), install);
  EXPECT_TRUE(std::filesystem::exists(Host(dir_ + "\\uninstall.exe")));
}

// Runs the page without shortcut items as the user would: writes each log line, presses Next as soon as it
// can be pressed, and reports the finish page if one opens.
void RunPageAndPressNext() {
  SetupSettings->SetDesktopShortcut(false);
  SetupSettings->SetStartMenuShortcut(false);
  auto* page = new TForm7(nullptr);
  // Each change prints the newest log line with a LOG: prefix, so EXPECT_EXIT can match the order
  // of lines on stderr.
  dynamic_cast<TStringList*>(page->MemoLog->Lines())->OnChange = [](TStrings* lines) {
    if (lines->Count() > 0) fprintf(stderr, "LOG:%s\n", lines->Get(lines->Count() - 1).ToUtf8().c_str());
  };
  // If a finish page ever appears, its title is printed and the process ends with 9, a code that
  // no failure test expects.
  EveryMs(5, [page] {
    for (int i = 0; i < page->ComponentCount(); ++i) {
      if (auto* finish = dynamic_cast<TForm8*>(page->Components(i))) {
        fprintf(stderr, "FINISH:%s\n", finish->LabelTitle->Text().ToUtf8().c_str());
        crt::exit(9);
      }
    }
  });
  // Shared by the lambda's copies held by the timer, so they all see one flag and Next is pressed
  // only once.
  auto pressed = std::make_shared<bool>(false);
  EveryMs(5, [page, pressed] {
    if (*pressed || !page->actionNext->Enabled()) return;
    *pressed = true;
    page->actionNext->Execute();
  });
  AnswerDialogs(page);
  page->ShowModal();
  crt::exit(9);
}

// Every write past 64 KiB fails, as on a full disk: the executable cannot be written while the small record
// files still can.
void RunPageOnAFullDisk() {
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which would kill the process; ignoring it makes the
  // write fail with an error instead.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  // 64 * 1024 bytes for both the soft and hard limits, inherited by everything the child writes.
  limit.rlim_cur = limit.rlim_max = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  RunPageAndPressNext();
}

TEST_F(InstallRun, AWriteThatFailsEndsTheRunAsAFailureAndNeverAtTheFinishPage) {
  ShareMachineWithDeathTests();
  // The first LOG line names the executable as the file that failed; the run then logs failure and
  // the dialog reports the RESOURCE item.
  EXPECT_EXIT(RunPageOnAFullDisk(), testing::ExitedWithCode(255),
              "LOG:Cannot create file \"[^\"]*\\\\kelvory\\.exe\"\\. The file size exceeds the limit allowed "
              "and cannot be saved\\.\n"
              "LOG:This process ends with errors\n.*"
              "DIALOG:Kelvory\\|Code:RESOURCE, error run installer for install Kelvory\n");

  // The records say that nothing was installed, and nothing is left beside them.
  EXPECT_EQ(RecordLines(Host(dir_ + "\\uninstall.dat")), [this] {
    std::vector<std::string> lines = Head();
    Append(lines, Tail());
    return lines;
  }());
  std::vector<std::string> install = Head();
  install.push_back("REGKEYHOME=meonly;Software\\Kelvory");
  EXPECT_EQ(RecordLines(Host(dir_ + "\\kelvory.dat")), install);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Host(dir_)))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the two records remain; no partial executable is left in the folder.
  EXPECT_EQ(names, (std::vector<std::string>{"kelvory.dat", "uninstall.dat"}));
}

// Every item succeeds, but a folder stands where the uninstall record goes: the run fails with the
// platform's text in the box, and the install record is still written.
TEST_F(InstallRun, ARecordThatCannotBeWrittenFailsTheRunWithItsText) {
  // A directory at the record's path makes creating the file fail.
  std::filesystem::create_directories(Host(dir_ + "\\uninstall.dat"));
  ShareMachineWithDeathTests();
  EXPECT_EXIT(RunPageAndPressNext(), testing::ExitedWithCode(255),
              "LOG:This process ends with errors\n.*DIALOG:Kelvory\\|Cannot create file "
              "\"[^\"]*\\\\uninstall\\.dat\"\\. Access is denied\\.\n");
  EXPECT_TRUE(std::filesystem::is_directory(Host(dir_ + "\\uninstall.dat")));
  std::vector<std::string> install = Head();
  install.push_back("REGKEYHOME=meonly;Software\\Kelvory");
  EXPECT_EQ(RecordLines(Host(dir_ + "\\kelvory.dat")), install);
  // The payloads written before the record are still in place.
  EXPECT_EQ(ReadHostFile(Host(dir_ + "\\uninstall.exe")), Embedded("RESOURCE_4"));
}

TEST_F(InstallRun, ADestinationWhoseParentIsMissingEndsBeforeAnythingIsWritten) {
  SetupSettings->SetInstallDirectory("C:\\No such\\Kelvory");
  ShareMachineWithDeathTests();
  EXPECT_EXIT(
      {
        SetupSettings->SetInstallDirectory("C:\\No such\\Kelvory");
        static TForm7* page = nullptr;
        page = new TForm7(nullptr);
        // The log as the run leaves it when it ends the process: one line, the box's text.
        std::atexit([] {
          TStrings* log = page->MemoLog->Lines();
          fprintf(stderr, "LOG(%d):%s\n", log->Count(), log->Count() > 0 ? log->Get(0).ToUtf8().c_str() : "");
        });
        AnswerDialogs(page);
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(255),
      "DIALOG:Kelvory\\|Error creating directory C:\\\\No such\\\\Kelvory\n.*"
      "LOG\\(1\\):Error creating directory C:\\\\No such\\\\Kelvory\n");
  // Neither the missing parent folder nor the folder under LOCALAPPDATA was created.
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\No such")));
  EXPECT_FALSE(std::filesystem::exists(Host(local_ + "\\Kelvory")));
}

// Windows names: a destination typed in another case is the existing folder, not a second one beside it.
TEST_F(InstallRun, ADestinationTypedInAnotherCaseInstallsIntoTheExistingFolder) {
  std::filesystem::create_directories(Host("C:\\Program Files\\Kelvory"));
  SetupSettings->SetInstallDirectory("c:\\PROGRAM FILES\\kelvory");
  SetupSettings->SetDesktopShortcut(false);
  SetupSettings->SetStartMenuShortcut(false);
  RunPage();
  EXPECT_TRUE(std::filesystem::exists(Host("C:\\Program Files\\Kelvory\\kelvory.exe")));
  EXPECT_TRUE(std::filesystem::exists(Host("C:\\Program Files\\Kelvory\\uninstall.dat")));
  // No second folder of another case beside either one (named on the host, past the stand-in's lookup).
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\") / "PROGRAM FILES"));
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\Program Files") / "kelvory"));
  // FileExists finds the file through a path that matches it only without regard to case.
  EXPECT_TRUE(FileExists("c:\\program files\\KELVORY\\kelvory.EXE"));
}

// A character Windows forbids in a name is a folder that cannot be created.
TEST_F(InstallRun, ADestinationWithAForbiddenCharacterEndsBeforeAnythingIsWritten) {
  ShareMachineWithDeathTests();
  EXPECT_EXIT(
      {
        SetupSettings->SetInstallDirectory("C:\\Program Files\\Kel|vory");
        auto* page = new TForm7(nullptr);
        AnswerDialogs(page);
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(255),
      "DIALOG:Kelvory\\|Error creating directory C:\\\\Program Files\\\\Kel\\|vory\n");
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\Program Files\\Kel|vory")));
  // Not even an empty folder is left in Program Files.
  EXPECT_TRUE(std::filesystem::is_empty(Host("C:\\Program Files")));
  EXPECT_FALSE(std::filesystem::exists(Host(local_ + "\\Kelvory")));
}

}  // namespace
