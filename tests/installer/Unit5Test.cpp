/*
 * Tests for the summary page TForm6 check its layout table and the three-line log it builds from
 * SetupSettings when constructed. They also check that Back stores nothing, that the first
 * activation focuses the Install button, and that Install opens the installing page TForm7 modally
 * as a page owned by the summary. Exit, or a close by any route other than Back, must end the
 * process with code zero. Modal shows are driven by EveryMs timers, and tests that end the process
 * run inside EXPECT_EXIT with crt::exit(9) as a fallback.
 */
#include "installer/Unit5.h"

#include <memory>

#include "PagesTestSupport.h"
#include "crt/crt.h"
#include "fmx/TAction.h"
#include "fmx/TApplication.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "system/TStrings.h"

namespace {

using SummaryPage = PagesTest;

TEST_F(SummaryPage, ControlsMatchTheirTable) {
  std::unique_ptr<TForm6> page(new TForm6(Application));
  EXPECT_EQ(page->ClientWidth(), 600);
  EXPECT_EQ(page->ClientHeight(), 430);
  ExpectLayout(
      page.get(),
      {
          {"zkPanel1", "TzkPanel", "form", 0, 0, 600, 65},
          {"zkLabel1", "TzkLabel", "zkPanel1", 6, 4, -1, -1, "Ready to Install"},
          {"LabelSetupIsNowReady", "TzkLabel", "zkPanel1", 15, 25, 570, 32,
           "This installer is ready to begin installing Kelvory on this computer; this is a summary of "
           "what will be done."},
          {"zkPanel2", "TzkPanel", "form", 0, 65, 600, 328},
          {"LabelClickTheInstall", "TzkLabel", "zkPanel2", 14, 6, 572, 43,
           "Click the [Install] button to begin installing Kelvory. If you need to make changes to this "
           "installation configuration, click the [Back] button."},
          {"LabelLog", "TzkLabel", "zkPanel2", 15, 48, -1, -1, "Log"},
          {"MemoLog", "TzkMemo", "zkPanel2", 14, 64, 571, 256},
          {"btnBack", "TzkButton", "form", 329, 401, 80, 22, "&Back"},
          {"btnInstall", "TzkButton", "form", 417, 401, 80, 22, "&Install"},
          {"btnExit", "TzkButton", "form", 505, 401, 80, 22, "E&xit"},
      });
  EXPECT_EQ(TabSequence(page.get()),
            (std::vector<std::string>{"zkPanel1", "zkPanel2", "btnBack", "btnExit", "btnInstall"}));
  // MemoLog is the only tab stop inside zkPanel2.
  EXPECT_EQ(TabSequence(page->zkPanel2), std::vector<std::string>{"MemoLog"});
  // The log memo is not read-only, which lets a later test type a line into it.
  EXPECT_FALSE(page->MemoLog->ReadOnly());
  EXPECT_EQ(page->Caption(), "Setup Kelvory 1.0");
}

// The folder is appended exactly as stored, with no trimming. The "   " case gives "Destination
// folder: " followed by three spaces, and the empty case gives the label alone. Each flag becomes
// the word Yes or No.
TEST_F(SummaryPage, SummarisesTheStoredChoicesInThreeLines) {
  const struct {
    const char* folder;
    bool desktop;
    bool startMenu;
    const char* desktopText;
    const char* startMenuText;
  } cases[] = {
      {"C:\\Program Files\\Kelvory", true, true, "Yes", "Yes"},
      {"Z:\\home\\ana\\apps", false, false, "No", "No"},
      {"   ", false, true, "No", "Yes"},
      {"", true, false, "Yes", "No"},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE labels any failure with the folder of the current case, even when that folder
    // is empty or blank.
    SCOPED_TRACE(c.folder);
    SetupSettings->SetInstallDirectory(c.folder);
    SetupSettings->SetDesktopShortcut(c.desktop);
    SetupSettings->SetStartMenuShortcut(c.startMenu);
    // A new page is built for each case because the memo is filled only when the page is
    // constructed.
    std::unique_ptr<TForm6> page(new TForm6(Application));
    // The log has to hold exactly these three lines in this order.
    EXPECT_EQ(
        Lines(page->MemoLog->Lines()),
        (std::vector<std::string>{
            std::string("Destination folder: ") + c.folder,
            std::string("Create a desktop shortcut: ") + c.desktopText,
            std::string("Creates a shortcut directly in the Start Menu's programs list: ") + c.startMenuText,
        }));
  }
}

TEST_F(SummaryPage, BackStoresNothingAndInstallFocusesOnFirstActivation) {
  SetupSettings->SetInstallDirectory("C:\\chosen");
  std::unique_ptr<TForm6> page(new TForm6(Application));
  // The typed line and the shortcut flags, which this test never sets, must not reach the settings
  // when Back is used.
  page->MemoLog->Lines()->Add("typed by the user");
  bool focused = false;
  int ticks = 0;
  // The activation comes from the window system; give it time on a slow (sanitizer) build.
  std::unique_ptr<TTimer> back(EveryMs(20, [&] {
    focused = page->btnInstall->IsFocused();
    // The timer gives up after 100 ticks, about 2 s at 20 ms each, and calls Back anyway, so a
    // missing focus makes the EXPECT fail instead of hanging the test.
    if (focused || ++ticks > 100) page->actionBackExecute(page.get());
  }));
  page->ShowModal();
  EXPECT_TRUE(focused);
  // The directory keeps the value set before the page was built, which shows that Back wrote
  // nothing.
  EXPECT_EQ(SetupSettings->GetInstallDirectory(), "C:\\chosen");
  EXPECT_TRUE(SetupSettings->GetDesktopShortcut());
  EXPECT_TRUE(SetupSettings->GetStartMenuShortcut());
}

TEST_F(SummaryPage, InstallShowsTheInstallingPage) {
  EXPECT_EXIT(
      {
        TForm6* page = new TForm6(Application);
        page->Show();
        // The installing page cannot be left but forward, so the timer reports what it saw.
        EveryMs(5, [page] {
          TCommonCustomForm* installing = FindForm("TForm7");
          if (!installing || !installing->IsModal()) return;
          // The exit code reports whether the installing page is owned by this summary page.
          crt::exit(installing->Owner() == page ? kSawExpected : kSawSomethingElse);
        });
        page->actionInstallExecute(page->actionInstall);
        crt::exit(9);
      },
      testing::ExitedWithCode(kSawExpected), "");
}

TEST_F(SummaryPage, ExitAndClosingOtherThanThroughBackEndTheProcessWithCodeZero) {
  // The process has to end with code 0 both after the Exit action and after a title-bar close
  // request during the modal show.
  EXPECT_EXIT(
      {
        TForm6* page = new TForm6(Application);
        page->Show();
        page->actionExitExecute(page);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        TForm6* page = new TForm6(Application);
        EveryMs(20, [page] { page->WindowCloseRequested(); });
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
