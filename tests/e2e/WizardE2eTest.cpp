#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "WizardE2e.h"
#include "support/MachineFiles.h"
#include "util/RecordKey.h"

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

struct Layout {
  std::string destination;  // the folder the destination page proposes
  std::string iniFolder;    // where the INI defaults go: the product's folder under LOCALAPPDATA
  std::string desktop;
  std::string programs;
  bool allUsers;
};

Layout CurrentUserLayout(const std::string& user) {
  const std::string profile = "C:\\Users\\" + user;
  return {profile + "\\AppData\\Local\\Kelvory", profile + "\\AppData\\Local\\Kelvory", profile + "\\Desktop",
          profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs", false};
}

Layout AllUsersLayout(const std::string& user) {
  return {"C:\\Program Files\\Kelvory", "C:\\Users\\" + user + "\\AppData\\Local\\Kelvory",
          "C:\\Users\\Public\\Desktop", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs", true};
}

std::string Summary(const std::string& destination, bool desktop, bool startMenu) {
  return "Destination folder: " + destination + "\nCreate a desktop shortcut: " + (desktop ? "Yes" : "No") +
         "\nCreates a shortcut directly in the Start Menu's programs list: " + (startMenu ? "Yes" : "No");
}

std::vector<std::string> ExpectedLog(const Layout& l, bool desktop, bool startMenu) {
  std::vector<std::string> log = {
      "Saving file:" + l.destination + "\\kelvory.exe", "Saving file:" + l.iniFolder + "\\kelvory.ini",
      "Saving file:" + l.destination + "\\kelvory.chm", "Saving file:" + l.destination + "\\uninstall.exe"};
  if (desktop) log.push_back("Shortcut created:" + l.desktop + "\\Kelvory.lnk");
  if (startMenu) {
    log.push_back("Shortcut created:" + l.programs + "\\Kelvory.lnk");
    log.push_back("Shortcut created:" + l.programs + "\\Uninstall Kelvory.lnk");
  }
  log.push_back("This process has been successfully completed");
  return log;
}

std::vector<std::string> ExpectedUninstallRecord(const Layout& l, bool desktop, bool startMenu) {
  std::vector<std::string> lines = {"SOFTWARENAME=Kelvory",
                                    "SOFTWAREVERSION=1.0",
                                    std::string("INSTALLFORALLUSERS=") + (l.allUsers ? "True" : "False"),
                                    "INSTALLDIRECTORY=" + l.destination,
                                    "RESOURCE=" + l.destination + "\\kelvory.exe",
                                    "RESOURCEINI=" + l.iniFolder + "\\kelvory.ini",
                                    "RESOURCE=" + l.destination + "\\kelvory.chm",
                                    "RESOURCE=" + l.destination + "\\uninstall.exe"};
  if (desktop) lines.push_back("LNKFILE=" + l.desktop + "\\Kelvory.lnk");
  if (startMenu) {
    lines.push_back("LNKFILE=" + l.programs + "\\Kelvory.lnk");
    lines.push_back("LNKFILE=" + l.programs + "\\Uninstall Kelvory.lnk");
  }
  lines.push_back("FILE=kelvory.dat");
  lines.push_back(std::string("REGKEYHOME=") + (l.allUsers ? "allusers" : "meonly") + ";Software\\Kelvory");
  lines.push_back("DIRECTORY=" + l.destination);
  return lines;
}

std::vector<std::string> ExpectedInstallRecord(const Layout& l) {
  return {"SOFTWARENAME=Kelvory", "SOFTWAREVERSION=1.0",
          std::string("INSTALLFORALLUSERS=") + (l.allUsers ? "True" : "False"),
          "INSTALLDIRECTORY=" + l.destination,
          std::string("REGKEYHOME=") + (l.allUsers ? "allusers" : "meonly") + ";Software\\Kelvory"};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!(end == text.size() && line.empty())) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The licence page gives "I do &not accept the agreement" and "&Next" the same access key, so Alt+N only
// moves the focus between them. Alt+A leaves the focus on the acceptance button; the tab order then runs
// through the other radio button, Back and Exit to Next.
const std::vector<std::string> kAcceptAndNext = {"alt+a", "Tab", "Tab", "Tab", "Tab", "space"};

}  // namespace

class WizardRun : public WizardE2e {
 protected:
  // Install-mode page, "Install for me only", then Next on the language page: the licence page.
  XWindowId ToLicencePageForMe() {
    StartSetup();
    XWindowId w = ExpectPage(1, "the start without arguments");
    Press(w, {"alt+m"});
    w = ExpectPage(2, "\"Install for me only\" (Alt+M) on the install-mode page");
    if (!x_->VisibleWindows(PageOf(1).caption).empty())
      throw StepFailure("the install-mode page is still visible after \"Install for me only\"");
    Press(w, {"alt+n"});
    return ExpectPage(3, "Next on the licence-language page");
  }

  // On the installing page: waits for the run's end and checks its log; then Next to the finish page.
  XWindowId RunInstallation(XWindowId installing, const Layout& l, bool desktop, bool startMenu) {
    // The log memo and Next are the page's only focusable controls, so Tab alternates between them;
    // the copy holds the log once Tab has landed in the memo and the run has written its last line.
    const std::string log = CopyFocusedTextUntil(installing, "the installing page's log",
                                                 "This process has been successfully completed", {"Tab"});
    EXPECT_THAT(Lines(NormalisedText(log)), ElementsAreArray(ExpectedLog(l, desktop, startMenu)));
    ExpectPage(7, "the end of the install run");  // a picture of the finished run
    Press(installing, {"alt+n"});
    return ExpectPage(8, "Next on the installing page");
  }

  void ExpectLink(const std::string& link, const std::string& target, const std::string& workingFolder) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(fs::is_regular_file(Host(link))) << "shortcut missing: " << link;
    const auto fields = ReadLinkFields(Host(link));
    ASSERT_TRUE(fields.contains("Local path")) << "lnkinfo shows no local path for " << link;
    EXPECT_EQ(fields.at("Local path"), target);
    ASSERT_TRUE(fields.contains("Working directory")) << "lnkinfo shows no working folder for " << link;
    EXPECT_EQ(fields.at("Working directory"), workingFolder);
    EXPECT_EQ(fields.contains("Description") ? fields.at("Description") : "", "Kelvory");
  }

  void ExpectInstalledFiles(const Layout& l, bool desktop, bool startMenu) {
    for (const std::string& file : {l.destination + "\\kelvory.exe", l.iniFolder + "\\kelvory.ini",
                                    l.destination + "\\kelvory.chm", l.destination + "\\uninstall.exe"}) {
      const fs::path host = Host(file);
      EXPECT_TRUE(fs::is_regular_file(host) && fs::file_size(host) > 0) << "missing or empty: " << file;
    }
    EXPECT_EQ(access(Host(l.destination + "\\kelvory.exe").c_str(), X_OK), 0) << "kelvory.exe cannot be run";
    EXPECT_THAT(DecodeRecordFile(Host(l.destination + "\\uninstall.dat"), RecordKey),
                ElementsAreArray(ExpectedUninstallRecord(l, desktop, startMenu)));
    EXPECT_THAT(DecodeRecordFile(Host(l.destination + "\\kelvory.dat"), RecordKey),
                ElementsAreArray(ExpectedInstallRecord(l)));
    const std::string exe = l.destination + "\\kelvory.exe";
    if (desktop) {
      ExpectLink(l.desktop + "\\Kelvory.lnk", exe, l.destination);
    } else {
      EXPECT_FALSE(fs::exists(Host(l.desktop + "\\Kelvory.lnk"))) << "a desktop shortcut that was not chosen";
    }
    if (startMenu) {
      ExpectLink(l.programs + "\\Kelvory.lnk", exe, l.destination);
      ExpectLink(l.programs + "\\Uninstall Kelvory.lnk", l.destination + "\\uninstall.exe", l.destination);
    } else {
      EXPECT_FALSE(fs::exists(Host(l.programs + "\\Kelvory.lnk")))
          << "a start-menu shortcut that was not chosen";
    }
  }
};

TEST_F(WizardRun, CurrentUserInstallWithBothShortcutsLaunchesTheProduct) {
  const Layout l = CurrentUserLayout(UserName());
  XWindowId w = ToLicencePageForMe();
  Press(w, kAcceptAndNext);
  w = ExpectPage(4, "accepting the licence (Alt+A) and Next on the licence page");
  Press(w, {"alt+n"});
  w = ExpectPage(5, "Next on the destination page");
  Press(w, {"alt+n"});
  w = ExpectPage(6, "Next on the additional-tasks page");
  Press(w, {"Tab"});
  EXPECT_EQ(NormalisedText(CopyFocusedText(w, "the summary")), Summary(l.destination, true, true));
  Press(w, {"alt+i"});
  w = ExpectPage(7, "Install on the summary page");
  w = RunInstallation(w, l, true, true);
  Press(w, {"alt+f"});
  ExpectExitCode(setup_, 0, "Finish with the launch box on");

  const XWindowId product = x_->WaitForWindow("Kelvory 1.0", "");
  ASSERT_NE(product, 0u) << "the product's window \"Kelvory 1.0\" did not appear after Finish\n"
                         << Diagnostics();
  HostProcess productProcess;
  AdoptWindowProcess(product, productProcess);
  x_->Screenshot(product, std::string(KV_E2E_SCREENSHOT_DIR) + "/WizardRun.LaunchedProduct.png");
  x_->RequestClose(product);
  EXPECT_TRUE(x_->WaitUntilGone("Kelvory 1.0", "")) << "the product's window did not close";
  productProcess.WaitExit(std::chrono::seconds(5));

  ExpectInstalledFiles(l, true, true);
  // As the README promises, nothing lands outside the emulated machine (no host desktop entries).
  EXPECT_THAT(ProductFilesOutsideMachine(), IsEmpty());
}

TEST_F(WizardRun, AllUsersInstallRelaunchesElevatedAndWritesTheMachineFolders) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root: without it the elevated relaunch asks pkexec for a password nobody can type";
  const Layout l = AllUsersLayout(UserName());
  StartSetup();
  XWindowId w = ExpectPage(1, "the start without arguments");
  const std::vector<std::string> before = FilesOnDriveC();
  Press(w, {"alt+a"});
  ExpectExitCode(setup_, 0, "\"Install for all users\" (Alt+A) on the install-mode page");
  w = ExpectPage(2, "the elevated relaunch with //allusers");
  AdoptWindowProcess(w, second_);
  EXPECT_TRUE(x_->VisibleWindows(PageOf(1).caption).empty())
      << "the second process shows the install-mode page";
  Press(w, {"alt+n"});
  w = ExpectPage(3, "Next on the licence-language page of the elevated process");
  Press(w, kAcceptAndNext);
  w = ExpectPage(4, "accepting the licence and Next");

  // All users may change the folder; a Back stores the typed text, yet the page proposes its folder anew.
  Press(w, {"Tab"});
  EXPECT_EQ(CopyFocusedText(w, "the destination folder"), l.destination);
  Press(w, {"ctrl+a"});
  TypeText(w, "C:\\Program Files\\Elsewhere");
  EXPECT_EQ(CopyFocusedText(w, "the typed destination folder"), "C:\\Program Files\\Elsewhere");
  // "&Browse" shares Alt+B with "&Back" while it is enabled; Back is two Tabs on from the folder edit.
  Press(w, {"Tab", "Tab", "space"});
  ExpectPageGone(4, "Back on the destination page");
  w = ExpectPage(3, "Back on the destination page");
  // The licence page keeps its focus on Next, where the Tabs left it.
  Press(w, {"space"});
  w = ExpectPage(4, "Next on the licence page after a Back");
  Press(w, {"Tab"});
  EXPECT_EQ(CopyFocusedText(w, "the proposed destination folder"), l.destination);

  Press(w, {"alt+n"});
  w = ExpectPage(5, "Next on the destination page");
  Press(w, {"alt+n"});
  w = ExpectPage(6, "Next on the additional-tasks page");
  Press(w, {"Tab"});
  EXPECT_EQ(NormalisedText(CopyFocusedText(w, "the summary")), Summary(l.destination, true, true));
  Press(w, {"alt+i"});
  w = ExpectPage(7, "Install on the summary page");
  w = RunInstallation(w, l, true, true);
  // The launch box sits after Finish in the tab order; turned off, Finish starts nothing.
  Press(w, {"Tab", "space", "alt+f"});
  ExpectExitCode(second_, 0, "Finish with the launch box off");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(x_->VisibleWindows("Kelvory 1.0").empty())
      << "the product started although the launch box was off";

  ExpectInstalledFiles(l, true, true);
  const Layout mine = CurrentUserLayout(UserName());
  EXPECT_FALSE(fs::exists(Host(mine.desktop + "\\Kelvory.lnk")))
      << "an all-users install wrote the user's desktop";
  EXPECT_FALSE(fs::exists(Host(mine.programs + "\\Kelvory.lnk")))
      << "an all-users install wrote the user's menu";

  // Uninstalled as the README says: the installed uninstaller run as root on the same machine, answered
  // Yes. Everything the installation wrote goes; the machine is as it was before the setup started.
  HostProcess uninstaller;
  uninstaller.Start({Host(l.destination + "\\uninstall.exe").string()}, SetupEnvironment(),
                    (temp_ / "uninstall.log").string());
  const XWindowId box = x_->WaitForWindow("Kelvory uninstaller", "");
  ASSERT_NE(box, 0u) << "the uninstaller asked nothing\n" << Diagnostics();
  Press(box, {"alt+y"});
  ExpectExitCode(uninstaller, 0, "Yes in the uninstaller's box");
  EXPECT_THAT(FilesOnDriveC(), testing::UnorderedElementsAreArray(before));
  EXPECT_FALSE(fs::exists(Host(l.destination))) << "the uninstaller left its folder";
}

TEST_F(WizardRun, BackThroughEveryPageAndForwardAgainKeepsTheChoices) {
  const Layout l = CurrentUserLayout(UserName());
  StartSetup();
  XWindowId w = ExpectPage(1, "the start without arguments");
  Press(w, {"alt+m"});
  w = ExpectPage(2, "\"Install for me only\" on the install-mode page");
  Press(w, {"s", "alt+n"});
  w = ExpectPage(3, "choosing Spanish and Next on the licence-language page");
  Press(w, kAcceptAndNext);
  w = ExpectPage(4, "accepting the licence and Next");
  Press(w, {"alt+n"});
  w = ExpectPage(5, "Next on the destination page");
  // Next has the focus; the two boxes follow it in the tab order.
  Press(w, {"Tab", "space", "Tab", "space", "alt+n"});
  w = ExpectPage(6, "clearing both shortcut boxes and Next");
  Press(w, {"Tab"});
  EXPECT_EQ(NormalisedText(CopyFocusedText(w, "the summary")), Summary(l.destination, false, false));

  for (int page = 6; page >= 3; --page) {
    Press(w, {"alt+b"});
    const std::string after = "Back on " + PageOf(page).description;
    ExpectPageGone(page, after);
    w = ExpectPage(page - 1, after);
  }
  EXPECT_EQ(setup_.WaitExit(std::chrono::milliseconds(0)), std::nullopt) << "a Back ended the program";

  // The language page kept Spanish, the licence page the acceptance (Next is enabled and focused).
  Press(w, {"alt+n"});
  w = ExpectPage(3, "Next on the licence-language page after the Backs");
  Press(w, {"Tab"});
  EXPECT_EQ(NormalisedText(CopyFocusedText(w, "the licence")), NormalisedText(fs::path(KV_LICENCE_ES)));
  Press(w, kAcceptAndNext);
  w = ExpectPage(4, "Next on the licence page with the acceptance kept");
  Press(w, {"alt+n"});
  w = ExpectPage(5, "Next on the destination page after the Backs");
  Press(w, {"alt+n"});
  w = ExpectPage(6, "Next on the additional-tasks page after the Backs");
  Press(w, {"Tab"});
  // The desktop choice is kept; the start-menu box is checked again whenever the page opens.
  EXPECT_EQ(NormalisedText(CopyFocusedText(w, "the summary")), Summary(l.destination, false, true));
  Press(w, {"alt+i"});
  w = ExpectPage(7, "Install on the summary page");
  w = RunInstallation(w, l, false, true);
  Press(w, {"Tab", "space", "alt+f"});
  ExpectExitCode(setup_, 0, "Finish with the launch box off");
  ExpectInstalledFiles(l, false, true);
}

TEST_F(WizardRun, TheSpanishChoiceShowsTheSpanishLicence) {
  XWindowId w = ToLicencePageForMe();
  // Accepting moves the focus to the acceptance button, right after the licence memo.
  Press(w, {"alt+a", "shift+Tab"});
  EXPECT_EQ(NormalisedText(CopyFocusedText(w, "the licence")), NormalisedText(fs::path(KV_LICENCE_EN)));
  Press(w, {"alt+b"});
  ExpectPageGone(3, "Back on the licence page");
  w = ExpectPage(2, "Back on the licence page");
  // Next does not take the focus from the language box.
  Press(w, {"s", "alt+n"});
  w = ExpectPage(3, "choosing Spanish and Next on the licence-language page");
  Press(w, {"Tab"});
  EXPECT_EQ(NormalisedText(CopyFocusedText(w, "the licence")), NormalisedText(fs::path(KV_LICENCE_ES)));
  Press(w, {"alt+x"});
  ExpectExitCode(setup_, 0, "Exit on the licence page");
}

class ExitOnPage : public WizardRun, public testing::WithParamInterface<int> {};

TEST_P(ExitOnPage, EndsWithCodeZeroAndInstallsNothing) {
  const int page = GetParam();
  StartSetup();
  XWindowId w = ExpectPage(1, "the start without arguments");
  const std::vector<std::vector<std::string>> forward = {
      {"alt+m"}, {"alt+n"}, kAcceptAndNext, {"alt+n"}, {"alt+n"}};
  for (int k = 1; k < page; ++k) {
    Press(w, forward[k - 1]);
    w = ExpectPage(k + 1, "the forward keys on " + PageOf(k).description);
  }
  Press(w, {"alt+x"});
  ExpectExitCode(setup_, 0, "Exit (Alt+X) on " + PageOf(page).description);
  // The machine's own command interpreter, which its layout places, is the only file.
  EXPECT_THAT(FilesOnDriveC(), ElementsAre("drive_c/Windows/System32/cmd.exe"));
}

INSTANTIATE_TEST_SUITE_P(FirstSixPages, ExitOnPage, testing::Range(1, 7),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Form" + std::to_string(info.param);
                         });
