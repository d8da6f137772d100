#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "WizardE2e.h"
#include "support/MachineFiles.h"

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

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

// A locale variable that names a folder rather than a locale.
struct LocaleFolderCase {
  const char* name;
  const char* variable;  // beside LANG=C.UTF-8 unless it is LANG itself
  const char* folder;    // nullptr: the run's own temporary folder
};
void PrintTo(const LocaleFolderCase& c, std::ostream* os) {
  *os << c.variable << "=" << (c.folder != nullptr ? c.folder : "(the run's folder)");
}

class AllUsersArgument : public WizardRun, public testing::WithParamInterface<LocaleFolderCase> {};

// The all-users argument is compared in the user's locale. ICU reads a folder path as a made-up locale
// when its first field (up to a '-', '_', '.' or '@') is short, as in /tmp/kv-test-XXXXXX, and makes no
// locale at all of one whose first field has twelve characters or more, as /usr/share/locale; whatever the
// variables hold, the argument opens the all-users wizard.
TEST_P(AllUsersArgument, OpensTheAllUsersWizardWhateverTheLocaleVariablesHold) {
  const LocaleFolderCase& c = GetParam();
  const std::string folder = c.folder != nullptr ? c.folder : temp_.string();
  std::vector<std::string> env = SetupEnvironment();
  std::erase_if(env, [&](const std::string& e) { return e.starts_with(std::string(c.variable) + "="); });
  env.push_back(std::string(c.variable) + "=" + folder);
  StartSetup({"//allusers"}, env);
  const std::string after = "the start with //allusers and " + std::string(c.variable) + "=" + folder;
  const XWindowId w = ExpectPage(2, after);
  EXPECT_TRUE(x_->VisibleWindows(PageOf(1).caption).empty()) << "the install-mode page shows after " << after;
  Press(w, {"alt+x"});
  ExpectExitCode(setup_, 0, "Exit on the licence-language page");
}

INSTANTIATE_TEST_SUITE_P(
    LocaleFolders, AllUsersArgument,
    testing::Values(LocaleFolderCase{"LangIsTheRunsFolder", "LANG", nullptr},
                    LocaleFolderCase{"LangIsTheLocalesFolder", "LANG", "/usr/share/locale"},
                    LocaleFolderCase{"LcAllIsACompiledLocale", "LC_ALL", "/usr/lib/locale/C.utf8"},
                    LocaleFolderCase{"LcCollateIsTheLocalesFolder", "LC_COLLATE", "/usr/share/locale"}),
    [](const testing::TestParamInfo<LocaleFolderCase>& info) { return std::string(info.param.name); });
