/*
 * Tests the install-mode page (TForm1) and the language page (TForm2): their control tables,
 * captions and pictures, and where each action leads. Steps that end the process run inside
 * EXPECT_EXIT with a trailing crt::exit(9), so a step that returns instead of ending shows up as
 * code 9. A page that opens a modal next page waits in ShowModal, so the tests use EveryMs timers
 * to inspect or leave that page. When a path never returns, the timer reports what it saw through
 * the exit code. The all-users path is checked through a record file written by the program it
 * starts.
 */
#include "installer/Unit1.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "PagesTestSupport.h"
#include "crt/crt.h"
#include "fmx/TAction.h"
#include "fmx/TApplication.h"
#include "fmx/TBitmap.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "installer/Unit2.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkcombobox_class.h"
#include "pack/tzkglyph_class.h"
#include "pack/tzkimagelist_class.h"
#include "pack/tzklayout_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "system/TStrings.h"
#include "winapi/Environment.h"

namespace {

const char* const kCanBeInstalled =
    "The Kelvory version 1.0 can be installed for all users (you will be prompted for administrator "
    "privileges) or just for you.";

using InstallModePage = PagesTest;
using LanguagePage = PagesTest;

TEST_F(InstallModePage, ControlsMatchTheirTable) {
  std::unique_ptr<TForm1> page(new TForm1(Application));
  EXPECT_EQ(page->ClientWidth(), 381);
  EXPECT_EQ(page->ClientHeight(), 222);
  EXPECT_EQ(page->Position(), TFormPosition::ScreenCenter);
  EXPECT_EQ(page->BorderStyle(), TFmxFormBorderStyle::Sizeable);
  ExpectLayout(
      page.get(),
      {
          {"btnExit", "TzkButton", "form", 286, 189, 80, 22, "E&xit"},
          {"zkPanel1", "TzkPanel", "form", 0, 0, 381, 181},
          {"zkLabel1", "TzkLabel", "zkPanel1", 72, 12, -1, -1, "Select Install Mode"},
          {"pLabelCanBeInstalled", "TzkLabel", "zkPanel1", 72, 35, 294, 52, kCanBeInstalled},
          {"zkLayout1", "TzkLayout", "zkPanel1", 72, 92, 294, 72},
          {"zkButton1", "TzkButton", "zkLayout1", 0, 4, 294, 32, "Install for &all users (recommended)"},
          {"zkButton2", "TzkButton", "zkLayout1", 0, 36, 294, 32, "Install for &me only"},
          {"zkGlyph1", "TzkGlyph", "zkPanel1", 9, 14, 55, 53},
          {"btnAboutMe", "TzkButton", "form", 194, 189, 84, 22, "A&bout me"},
      });
  // The page has only three tab stops; the choice buttons are reached through zkPanel1 and then
  // zkLayout1, as the next two checks show.
  EXPECT_EQ(TabSequence(page.get()), (std::vector<std::string>{"btnExit", "zkPanel1", "btnAboutMe"}));
  EXPECT_EQ(TabSequence(page->zkPanel1), std::vector<std::string>{"zkLayout1"});
  EXPECT_EQ(TabSequence(page->zkLayout1), (std::vector<std::string>{"zkButton1", "zkButton2"}));

  for (TzkButton* button : {page->btnExit, page->zkButton1, page->zkButton2, page->btnAboutMe}) {
    SCOPED_TRACE(button->Name().ToUtf8());
    EXPECT_EQ(button->StyleLookup(), "buttonstyle");
    EXPECT_EQ(button->ImageAlignment(), TAlignLayout::None);
  }
  EXPECT_EQ(page->zkButton1->Font()->Size(), 16);
  EXPECT_EQ(page->zkButton2->Font()->Size(), 16);
  // Both choice buttons work through actions, whose texts and image indexes match the buttons'
  // own, as checked below.
  EXPECT_EQ(page->zkButton1->Action(), page->actionInstallForAllUsers);
  EXPECT_EQ(page->zkButton2->Action(), page->actionInstallForMeOnly);
  EXPECT_EQ(page->zkButton1->ImageIndex(), 1);
  EXPECT_EQ(page->zkButton2->ImageIndex(), 2);
  EXPECT_EQ(page->btnAboutMe->ImageIndex(), 3);
  EXPECT_EQ(page->zkGlyph1->ImageIndex(), 0);
  EXPECT_EQ(page->zkActionList1->Images(), page->pImageList);

  const struct {
    TAction* action;
    const char* text;
    int picture;
  } actions[] = {
      {page->actionInstallForAllUsers, "Install for &all users (recommended)", 1},
      {page->actionInstallForMeOnly, "Install for &me only", 2},
      {page->actionExit, "E&xit", -1},
  };
  for (const auto& a : actions) {
    EXPECT_EQ(a.action->Text(), a.text);
    EXPECT_EQ(a.action->ImageIndex(), a.picture);
  }
}

TEST_F(InstallModePage, CaptionAndPicturesAreSetAtCreation) {
  std::unique_ptr<TForm1> page(new TForm1(Application));
  EXPECT_EQ(page->Caption(), "Kelvory installer");
  ASSERT_EQ(page->pImageList->Count(), 4);
  // The four pictures in pImageList are square and have these sizes, in this order.
  const int sizes[] = {32, 256, 128, 128};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(page->pImageList->Source(i)->Width(), sizes[i]);
    EXPECT_EQ(page->pImageList->Source(i)->Height(), sizes[i]);
  }
}

TEST_F(InstallModePage, ExitAndClosingEndTheProcessWithCodeZero) {
  EXPECT_EXIT(
      {
        TForm1* page = new TForm1(Application);
        page->Show();
        page->btnExitClick(page->btnExit);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        TForm1* page = new TForm1(Application);
        page->Show();
        page->actionExitExecute(page);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  // Asking the window to close also ends the process with 0; the page is not merely hidden.
  EXPECT_EXIT(
      {
        TForm1* page = new TForm1(Application);
        page->Show();
        page->WindowCloseRequested();
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
}

// The me-only choice never comes back (the language page has no Back), so the timer reports what it saw
// through the exit code.
void ExitWithWhatTheLanguagePageSees(TForm1* page) {
  // The timer polls until the language page is up and modal, then exits with kSawExpected only if
  // this page owns it, has hidden itself and the all-users flag is false.
  EveryMs(20, [page] {
    TCommonCustomForm* next = FindForm("TForm2");
    if (!next || !next->IsModal()) return;
    const bool ok = next->Owner() == page && !page->Visible() && !SetupSettings->GetInstallForAllUsers();
    crt::exit(ok ? kSawExpected : kSawSomethingElse);
  });
}

TEST_F(InstallModePage, MeOnlyHidesThePageAndShowsTheLanguagePageInThisProcess) {
  // The flag starts true, so the timer's false reading can only come from the me-only action.
  EXPECT_EXIT(
      {
        SetupSettings->SetInstallForAllUsers(true);
        TForm1* page = new TForm1(Application);
        page->Show();
        ExitWithWhatTheLanguagePageSees(page);
        page->actionInstallForMeOnlyExecute(page->actionInstallForMeOnly);
        crt::exit(9);
      },
      testing::ExitedWithCode(kSawExpected), "");
}

TEST_F(InstallModePage, AltMInTheKeyHandlerTakesTheMeOnlyPathAndOtherKeysDoNothing) {
  std::unique_ptr<TForm1> page(new TForm1(Application));
  page->Show();
  for (auto [key, alt] : {std::pair<WORD, bool>{'M', false}, {'A', false}, {'X', true}}) {
    page->FormKeyDown(page.get(), key, alt);
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(FindForm("TForm2"), nullptr);
  }
  page.reset();
  // Only Alt together with M takes the me-only path, which is checked the same way as in the
  // previous test.
  EXPECT_EXIT(
      {
        SetupSettings->SetInstallForAllUsers(true);
        TForm1* keyed = new TForm1(Application);
        keyed->Show();
        ExitWithWhatTheLanguagePageSees(keyed);
        WORD key = 'M';
        keyed->FormKeyDown(keyed, key, true);
        crt::exit(9);
      },
      testing::ExitedWithCode(kSawExpected), "");
}

TEST_F(InstallModePage, AllUsersStartsThisProgramElevatedWithTheArgumentAndEnds) {
  // Without root, the elevated start would ask for a password interactively, and a test cannot
  // answer that.
  if (geteuid() != 0) GTEST_SKIP() << "needs root: otherwise the elevation asks through pkexec";
  // The relaunched program must write into this test's machine, so the machine is shared before
  // the death-test child starts.
  ShareMachineWithDeathTests();
  const std::filesystem::path record = root_ / "relaunch.txt";
  // The started program gets the emulated machine's environment, which is built from the host's.
  machine_.SetHost(kRelaunchRecord, record.c_str());
  // The environment is rebuilt after SetHost so the record path is part of what the started
  // program inherits.
  ResetEnvironment();
  EXPECT_EXIT(
      {
        TForm1* page = new TForm1(Application);
        page->Show();
        page->actionInstallForAllUsersExecute(page->actionInstallForAllUsers);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  // The relaunched program may still be running when the child has exited, so the record is
  // awaited for up to 500 × 10 ms = 5 s.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::string first;
  std::string rest;
  // The first line is the argument the program was restarted with; a second line would mean more
  // than one argument was passed.
  ASSERT_TRUE(std::getline(in, first)) << "the program was not started again";
  EXPECT_EQ(first, "//allusers");
  EXPECT_FALSE(std::getline(in, rest)) << "only one argument is passed";
}

TEST_F(InstallModePage, RefusedElevationShowsTheShellErrorAndKeepsThePage) {
  // A root child drops to uid and gid 65534, group first because group ids can no longer be
  // changed once the user id is dropped. A failed drop exits with 8, which the expected code
  // rejects. The pattern escapes "|" so it matches literally the DIALOG line that AnswerDialogs
  // prints.
  EXPECT_EXIT(
      {
        // Without root the elevation goes through pkexec, which has no one to ask here and refuses.
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
          crt::exit(8);
        TForm1* page = new TForm1(Application);
        page->Show();
        AnswerDialogs(page);
        page->actionInstallForAllUsersExecute(page->actionInstallForAllUsers);
        crt::exit(page->Visible() && FindForm("TForm2") == nullptr ? kSawExpected : kSawSomethingElse);
      },
      testing::ExitedWithCode(kSawExpected), "DIALOG:Kelvory\\|Shellexecute error runas Z:.*test_installer");
}

TEST_F(InstallModePage, AboutBuildsANewBoxForEachOpeningAndDeletesIt) {
  std::unique_ptr<TForm1> page(new TForm1(Application));
  page->Show();
  // The count is taken after Show, so the final comparison shows that each About box was removed
  // from the page's components once closed.
  const int owned = page->ComponentCount();
  int shown = 0;
  // The About box is owned by the page, so the timer searches the page's components; the
  // by-reference captures let it count into shown.
  std::unique_ptr<TTimer> closer(EveryMs(20, [&] {
    for (int i = 0; i < page->ComponentCount(); ++i) {
      auto* box = dynamic_cast<TCommonCustomForm*>(page->Components(i));
      if (box && box->IsModal() && box->ModalResult() == mrNone && box->Caption() == "About me") {
        ++shown;
        box->SetModalResult(mrOk);
      }
    }
  }));
  // Each opening waits until the timer answers mrOk, so shown reaches 2 only if a new modal box
  // appears each time.
  page->btnAboutMeClick(page->btnAboutMe);
  page->btnAboutMeClick(page->btnAboutMe);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(page->ComponentCount(), owned);
  EXPECT_TRUE(page->Visible());
  page->Hide();
}

TEST_F(LanguagePage, ControlsMatchTheirTable) {
  std::unique_ptr<TForm2> page(new TForm2(Application));
  EXPECT_EQ(page->ClientWidth(), 369);
  EXPECT_EQ(page->ClientHeight(), 138);
  EXPECT_EQ(page->Position(), TFormPosition::ScreenCenter);
  ExpectLayout(page.get(), {
                               {"zkPanel1", "TzkPanel", "form", 0, 0, 369, 97},
                               {"pLabelSelectLanguage", "TzkLabel", "zkPanel1", 66, 17, 288, 32,
                                "Select the language used to display this software's license."},
                               {"pLanguajes", "TzkComboBox", "zkPanel1", 66, 57, 200, 22},
                               {"zkGlyph1", "TzkGlyph", "zkPanel1", 8, 16, 42, 42},
                               {"btnNext", "TzkButton", "form", 186, 105, 80, 22, "&Next"},
                               {"btnExit", "TzkButton", "form", 274, 105, 80, 22, "E&xit"},
                           });
  EXPECT_EQ(TabSequence(page.get()), (std::vector<std::string>{"zkPanel1", "btnNext", "btnExit"}));
  EXPECT_EQ(TabSequence(page->zkPanel1), std::vector<std::string>{"pLanguajes"});
  EXPECT_EQ(page->Caption(), "Kelvory version 1.0");
  // English, at index 0, is preselected.
  ASSERT_EQ(page->pLanguajes->Count(), 2);
  EXPECT_EQ(page->pLanguajes->Items()->Get(0), "English");
  EXPECT_EQ(page->pLanguajes->Items()->Get(1), "Spanish");
  EXPECT_EQ(page->pLanguajes->ItemIndex(), 0);
  ASSERT_EQ(page->pImageList->Count(), 1);
  EXPECT_EQ(page->pImageList->Source(0)->Width(), 32);
}

TEST_F(LanguagePage, NextStoresTheChoiceAndBackFromTheLicenceKeepsIt) {
  std::unique_ptr<TForm2> page(new TForm2(Application));
  page->Show();
  // Index 1 is chosen before Next so the stored value can be told apart from the default -1 and
  // from the preselected 0.
  page->pLanguajes->SetItemIndex(1);
  int licencePages = 0;
  // Each time the licence page is up and modal, the timer checks its owner and the stored index,
  // then leaves through Back so actionNextExecute returns.
  std::unique_ptr<TTimer> back(EveryMs(20, [&] {
    auto* licence = dynamic_cast<TForm3*>(FindForm("TForm3"));
    if (!licence || !licence->IsModal() || licence->ModalResult() != mrNone) return;
    ++licencePages;
    EXPECT_EQ(licence->Owner(), page.get());
    EXPECT_EQ(SetupSettings->GetLanguageIndex(), 1);
    licence->actionBackExecute(licence);
  }));
  // The second Next must build a new licence page, because the first was freed after Back.
  page->actionNextExecute(page->actionNext);
  page->actionNextExecute(page->actionNext);
  EXPECT_EQ(licencePages, 2);
  EXPECT_EQ(FindForm("TForm3"), nullptr) << "the licence page is freed after Back";
  // Returning from the licence page leaves both the combo and the stored index at 1.
  EXPECT_EQ(page->pLanguajes->ItemIndex(), 1);
  EXPECT_EQ(SetupSettings->GetLanguageIndex(), 1);
  page->Hide();
}

TEST_F(LanguagePage, ExitAndClosingEndTheProcessWithCodeZero) {
  EXPECT_EXIT(
      {
        TForm2* page = new TForm2(Application);
        page->Show();
        page->actionExitExecute(page);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  // The close request comes from a timer because ShowModal waits; closing a modal language page
  // ends the program with 0.
  EXPECT_EXIT(
      {
        TForm2* page = new TForm2(Application);
        EveryMs(20, [page] { page->WindowCloseRequested(); });
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
