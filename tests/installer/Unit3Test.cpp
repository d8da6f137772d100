/*
 * Tests the destination-folder page (TForm4): its layout, the folder it proposes for each install
 * mode, and the checks Next makes on the typed folder before opening the tasks page (TForm5). It
 * also covers what Back, Exit and closing do. NextShowsTheTasksPage runs Next with a timer that
 * sends the tasks page Back, so a test learns whether Next went on. AnswerMessageBoxes answers any
 * message box Next raises and collects "caption|text", so each refusal or question can be matched.
 * The stored install directory, checked before and after, shows when Next or Back stores the text.
 */
#include "installer/Unit3.h"

#include <filesystem>
#include <memory>

#include "PagesTestSupport.h"
#include "crt/crt.h"
#include "fmx/TAction.h"
#include "fmx/TApplication.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "installer/Unit4.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkeditpath_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkpanel_class.h"
#include "winapi/Environment.h"

namespace {

const char* const kWillInstall =
    "This installation software will install Kelvory in the following folder. If you are installing for all "
    "users, you can select a different folder (which will be the one all users access) by clicking Browse. "
    "Otherwise, if you are installing this software only for yourself, you will not be able to modify the "
    "installation folder because it will be installed in a subfolder of your user profile.";

class DestinationPage : public PagesTest {
 protected:
  // Runs the page's Next and reports whether the tasks page was shown (it is left again through Back).
  bool NextShowsTheTasksPage(TForm4* page) {
    bool shown = false;
    // The timer captures shown and page by reference, so the unique_ptr frees it before the method
    // returns.
    std::unique_ptr<TTimer> back(EveryMs(20, [&] {
      auto* tasks = dynamic_cast<TForm5*>(FindForm("TForm5"));
      if (!tasks || !tasks->IsModal() || tasks->ModalResult() != mrNone) return;
      // shown is true only if the tasks page that came up is owned by this page.
      shown = tasks->Owner() == page;
      tasks->actionBackExecute(tasks);
    }));
    // Returns once the tasks page has been left through Back, or at once when Next refuses or
    // keeps the page.
    page->actionNextExecute(page->actionNext);
    return shown;
  }
};

TEST_F(DestinationPage, ControlsMatchTheirTable) {
  std::unique_ptr<TForm4> page(new TForm4(Application));
  EXPECT_EQ(page->ClientWidth(), 601);
  EXPECT_EQ(page->ClientHeight(), 430);
  EXPECT_EQ(page->BorderStyle(), TFmxFormBorderStyle::Sizeable);
  ExpectLayout(
      page.get(),
      {
          {"zkPanel1", "TzkPanel", "form", 0, 0, 601, 49},
          {"zkLabel1", "TzkLabel", "zkPanel1", 6, 4, -1, -1, "Select destination folder"},
          {"pLabelWhereShould", "TzkLabel", "zkPanel1", 14, 25, -1, -1, "Where should Kelvory be installed?"},
          {"zkPanel2", "TzkPanel", "form", 0, 49, 601, 344},
          {"pLabelWillInstall", "TzkLabel", "zkPanel2", 14, 6, 1976, 16, kWillInstall},
          {"EditPath", "TzkEditPath", "zkPanel2", 14, 104, 387, 21},
          {"btnBrowse", "TzkButton", "zkPanel2", 409, 104, 80, 22, "&Browse"},
          {"pLabelSizeForInstall", "TzkLabel", "zkPanel2", 14, 312, -1, -1,
           "At least 35.30 MB of free disk space is required."},
          {"btnBack", "TzkButton", "form", 332, 401, 80, 22, "&Back"},
          {"btnNext", "TzkButton", "form", 420, 401, 80, 22, "&Next"},
          {"btnExit", "TzkButton", "form", 508, 401, 80, 22, "E&xit"},
      });
  EXPECT_EQ(TabSequence(page.get()),
            (std::vector<std::string>{"zkPanel1", "zkPanel2", "btnBack", "btnExit", "btnNext"}));
  EXPECT_EQ(TabSequence(page->zkPanel2), (std::vector<std::string>{"EditPath", "btnBrowse"}));
  EXPECT_EQ(page->Caption(), "Setup Kelvory 1.0");
}

TEST_F(DestinationPage, ProposesTheProductFolderForTheInstallModeAnewEachTime) {
  const struct {
    bool allUsers;
    const char16_t* variable;
    const char16_t* value;
    const char* proposal;
  } cases[] = {
      {true, u"ProgramFiles", u"C:\\Program Files", "C:\\Program Files\\Kelvory"},
      {true, u"ProgramFiles", u"Z:\\opt\\apps", "Z:\\opt\\apps\\Kelvory"},
      {true, u"ProgramFiles", nullptr, "\\Kelvory"},
      {false, u"LocalAppData", u"C:\\Users\\ana\\AppData\\Local", "C:\\Users\\ana\\AppData\\Local\\Kelvory"},
      {false, u"LocalAppData", nullptr, "\\Kelvory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proposal);
    SetupSettings->SetInstallForAllUsers(c.allUsers);
    // A different folder is stored first to show the page ignores it: the proposal is rebuilt from
    // the environment each time a page is built.
    SetupSettings->SetInstallDirectory("C:\\stored by Back");
    // All-users mode reads ProgramFiles and me-only mode reads LocalAppData; a removed variable
    // leaves only the product folder suffix.
    ASSERT_TRUE(SetEnvironmentVariableW(c.variable, c.value));
    std::unique_ptr<TForm4> page(new TForm4(Application));
    EXPECT_EQ(page->EditPath->Text(), c.proposal);
    // The folder can be edited or browsed only in all-users mode.
    EXPECT_EQ(page->EditPath->Enabled(), c.allUsers);
    EXPECT_EQ(page->btnBrowse->Enabled(), c.allUsers);
  }
}

TEST_F(DestinationPage, AnEmptyFolderIsRefusedWithAMessageAndNothingStored) {
  SetupSettings->SetInstallForAllUsers(true);
  SetupSettings->SetInstallDirectory("C:\\before");
  std::unique_ptr<TForm4> page(new TForm4(Application));
  page->Show();
  // Empty text must be refused with a message, leaving the stored folder at "C:\\before".
  page->EditPath->SetText("");
  std::vector<std::string> seen;
  std::unique_ptr<TTimer> answer(AnswerMessageBoxes(mrYes, &seen));
  EXPECT_FALSE(NextShowsTheTasksPage(page.get()));
  EXPECT_EQ(seen, std::vector<std::string>{"Kelvory|Specify an installation directory"});
  EXPECT_EQ(SetupSettings->GetInstallDirectory(), "C:\\before");
  page->Hide();
}

TEST_F(DestinationPage, AnExistingFolderIsUsedOnlyAfterYes) {
  SetupSettings->SetInstallForAllUsers(true);
  SetupSettings->SetInstallDirectory("C:\\before");
  std::unique_ptr<TForm4> page(new TForm4(Application));
  page->Show();
  // This folder already exists on the emulated machine, so Next asks before using it.
  page->EditPath->SetText("C:\\Program Files");
  const std::string question =
      "Kelvory|The directory: C:\\Program Files already exists. Do you want to use that folder to install "
      "this "
      "software?";

  std::vector<std::string> seen;
  // With No, the question is asked once, nothing is stored and the tasks page never appears.
  std::unique_ptr<TTimer> no(AnswerMessageBoxes(mrNo, &seen));
  EXPECT_FALSE(NextShowsTheTasksPage(page.get()));
  EXPECT_EQ(seen, std::vector<std::string>{question});
  EXPECT_EQ(SetupSettings->GetInstallDirectory(), "C:\\before");
  // The No answerer is freed before the Yes answerer starts, so only one of them answers the
  // repeated question.
  no.reset();

  seen.clear();
  std::unique_ptr<TTimer> yes(AnswerMessageBoxes(mrYes, &seen));
  EXPECT_TRUE(NextShowsTheTasksPage(page.get()));
  EXPECT_EQ(seen, std::vector<std::string>{question});
  EXPECT_EQ(SetupSettings->GetInstallDirectory(), "C:\\Program Files");
  page->Hide();
}

TEST_F(DestinationPage, AFolderThatDoesNotExistIsStoredAsTypedWithoutAQuestion) {
  SetupSettings->SetInstallForAllUsers(true);
  std::unique_ptr<TForm4> page(new TForm4(Application));
  page->Show();
  std::vector<std::string> seen;
  std::unique_ptr<TTimer> answer(AnswerMessageBoxes(mrNo, &seen));
  // Apart from the existence question there is no check: blank text and text without a drive are
  // stored exactly as typed.
  for (const char* typed : {"C:\\Apps\\Kelvory", "   ", "not a path"}) {
    SCOPED_TRACE(typed);
    page->EditPath->SetText(typed);
    EXPECT_TRUE(NextShowsTheTasksPage(page.get()));
    EXPECT_EQ(SetupSettings->GetInstallDirectory(), typed);
    EXPECT_EQ(page->EditPath->Text(), typed) << "Back on the tasks page leaves the text as it was";
  }
  EXPECT_TRUE(seen.empty());
  // Host maps the Windows path into the emulated machine's root, where the folder must still be
  // absent after Next.
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\Apps\\Kelvory"))) << "the folder is not created here";
  page->Hide();
}

TEST_F(DestinationPage, BackStoresTheTextWithoutAnyCheck) {
  SetupSettings->SetInstallForAllUsers(true);
  // Back stores even the empty text that Next refuses, and it stores an existing folder without
  // asking.
  for (const char* typed : {"", "C:\\Program Files"}) {
    SCOPED_TRACE(typed);
    std::unique_ptr<TForm4> page(new TForm4(Application));
    page->EditPath->SetText(typed);
    std::vector<std::string> seen;
    std::unique_ptr<TTimer> answer(AnswerMessageBoxes(mrNo, &seen));
    // Back is sent from a timer because ShowModal waits until the page closes.
    std::unique_ptr<TTimer> back(EveryMs(20, [&] { page->actionBackExecute(page.get()); }));
    page->ShowModal();
    EXPECT_EQ(SetupSettings->GetInstallDirectory(), typed);
    EXPECT_TRUE(seen.empty());
  }
}

TEST_F(DestinationPage, ExitAndClosingOtherThanThroughBackEndTheProcessWithCodeZero) {
  EXPECT_EXIT(
      {
        TForm4* page = new TForm4(Application);
        page->Show();
        page->actionExitExecute(page);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  // Closing a modal destination page from a timer ends the process with 0, unlike Back.
  EXPECT_EXIT(
      {
        TForm4* page = new TForm4(Application);
        EveryMs(20, [page] { page->WindowCloseRequested(); });
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
