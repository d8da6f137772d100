/*
 * Tests for the tasks page TForm5 check its layout and tab order against a table, how its two
 * shortcut check boxes are filled from the shared SetupSettings, and how Back and Next write both
 * choices back. They also check that Exit, or a close by any other route, ends the process with
 * code zero. Modal flows are driven by EveryMs timers that call the page's actions while ShowModal
 * runs its loop, so a modal call returns only after a timer has closed the page. Tests that end
 * the process run inside EXPECT_EXIT, where a trailing crt::exit(9) turns a missed exit into a
 * wrong exit code.
 */
#include "installer/Unit4.h"

#include <memory>

#include "PagesTestSupport.h"
#include "crt/crt.h"
#include "fmx/TAction.h"
#include "fmx/TApplication.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "installer/Unit5.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkcheckbox_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkpanel_class.h"

namespace {

using TasksPage = PagesTest;

TEST_F(TasksPage, ControlsMatchTheirTable) {
  std::unique_ptr<TForm5> page(new TForm5(Application));
  EXPECT_EQ(page->ClientWidth(), 600);
  EXPECT_EQ(page->ClientHeight(), 430);
  // Each row gives a control's name, its class, its parent ("form" for the page itself), its
  // position and size, and its caption where one is listed.
  ExpectLayout(
      page.get(),
      {
          {"zkPanel1", "TzkPanel", "form", 0, 0, 600, 49},
          {"zkLabel1", "TzkLabel", "zkPanel1", 6, 4, -1, -1, "Select additional tasks"},
          {"zkLabel2", "TzkLabel", "zkPanel1", 14, 25, -1, -1, "Which additional tasks should be performed?"},
          {"zkPanel2", "TzkPanel", "form", 0, 49, 600, 344},
          {"LabelSelectAdditionalTasks", "TzkLabel", "zkPanel2", 14, 8, 564, 56,
           "Select the additional tasks you want this installation program to perform during the Kelvory "
           "installation, and then click the [Next] button."},
          {"zkLabel5", "TzkLabel", "zkPanel2", 14, 72, -1, -1, "Additional shortcuts:"},
          {"cbShortcutDesktop", "TzkCheckBox", "zkPanel2", 27, 93, 470, 17,
           "Create a shortcut on the Desktop for Kelvory"},
          {"cbShortcutInStartMenu", "TzkCheckBox", "zkPanel2", 27, 110, 551, 27,
           "Creates a shortcut for Kelvory directly in the Start Menu's programs list"},
          {"btnBack", "TzkButton", "form", 332, 401, 80, 22, "&Back"},
          {"btnNext", "TzkButton", "form", 420, 401, 80, 22, "&Next"},
          {"btnExit", "TzkButton", "form", 508, 401, 80, 22, "E&xit"},
      });
  // The expected tab order reaches btnExit before btnNext, although Next sits to the left of Exit
  // on screen.
  EXPECT_EQ(TabSequence(page.get()),
            (std::vector<std::string>{"zkPanel1", "zkPanel2", "btnBack", "btnExit", "btnNext"}));
  // The tab order inside zkPanel2 is checked on its own, because the page-level sequence lists
  // only the two panels and the buttons.
  EXPECT_EQ(TabSequence(page->zkPanel2),
            (std::vector<std::string>{"cbShortcutDesktop", "cbShortcutInStartMenu"}));
  EXPECT_EQ(page->Caption(), "Setup Kelvory 1.0");
}

TEST_F(TasksPage, TheDesktopBoxShowsTheStoredChoiceAndTheStartMenuBoxIsAlwaysChecked) {
  // All four combinations of stored values are tried, which shows that the stored start-menu value
  // never flows into the page.
  for (bool desktop : {true, false}) {
    for (bool startMenu : {true, false}) {
      SetupSettings->SetDesktopShortcut(desktop);
      SetupSettings->SetStartMenuShortcut(startMenu);
      // The page reads the settings when it is constructed, so the settings have to be set before
      // this line.
      std::unique_ptr<TForm5> page(new TForm5(Application));
      EXPECT_EQ(page->cbShortcutDesktop->IsChecked(), desktop);
      EXPECT_TRUE(page->cbShortcutInStartMenu->IsChecked());
    }
  }
}

TEST_F(TasksPage, BackStoresBothChoicesAndANewPageChecksTheStartMenuBoxAgain) {
  {
    std::unique_ptr<TForm5> page(new TForm5(Application));
    page->cbShortcutDesktop->SetIsChecked(false);
    page->cbShortcutInStartMenu->SetIsChecked(false);
    // The timer fires inside the ShowModal loop after about 20 ms, and Back closes the page so
    // that ShowModal returns.
    std::unique_ptr<TTimer> back(EveryMs(20, [&] { page->actionBackExecute(page.get()); }));
    page->ShowModal();
  }
  EXPECT_FALSE(SetupSettings->GetDesktopShortcut());
  EXPECT_FALSE(SetupSettings->GetStartMenuShortcut());
  // A fresh page shows the stored desktop value (false), but its start-menu box is checked again
  // even though false was stored.
  std::unique_ptr<TForm5> again(new TForm5(Application));
  EXPECT_FALSE(again->cbShortcutDesktop->IsChecked());
  EXPECT_TRUE(again->cbShortcutInStartMenu->IsChecked());
}

TEST_F(TasksPage, NextStoresBothChoicesAndShowsTheSummaryWithThem) {
  std::unique_ptr<TForm5> page(new TForm5(Application));
  page->Show();
  page->cbShortcutDesktop->SetIsChecked(false);
  page->cbShortcutInStartMenu->SetIsChecked(true);
  int summaries = 0;
  // Next opens the summary page TForm6 modally from inside actionNextExecute, so this timer is the
  // only code that runs while that page is shown.
  std::unique_ptr<TTimer> back(EveryMs(20, [&] {
    auto* summary = dynamic_cast<TForm6*>(FindForm("TForm6"));
    // Ticks that fire before the summary page is modal are skipped. Ticks that fire after its Back
    // has set a modal result, but before it has closed, are skipped too, so the page is counted
    // exactly once.
    if (!summary || !summary->IsModal() || summary->ModalResult() != mrNone) return;
    ++summaries;
    EXPECT_EQ(summary->Owner(), page.get());
    EXPECT_FALSE(SetupSettings->GetDesktopShortcut());
    EXPECT_TRUE(SetupSettings->GetStartMenuShortcut());
    summary->actionBackExecute(summary);
  }));
  // The action is the sender here, and the call returns only after the summary page's modal show
  // ends.
  page->actionNextExecute(page->actionNext);
  EXPECT_EQ(summaries, 1);
  EXPECT_FALSE(page->cbShortcutDesktop->IsChecked()) << "Back on the summary keeps the boxes as they were";
  page->Hide();
}

TEST_F(TasksPage, ExitAndClosingOtherThanThroughBackEndTheProcessWithCodeZero) {
  // The first case ends the process through the Exit action and the second through a title-bar
  // close request. Reaching crt::exit(9) means neither ended the process.
  EXPECT_EXIT(
      {
        TForm5* page = new TForm5(Application);
        page->Show();
        page->actionExitExecute(page);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        TForm5* page = new TForm5(Application);
        EveryMs(20, [page] { page->WindowCloseRequested(); });
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
