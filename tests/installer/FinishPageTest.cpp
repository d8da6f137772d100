/*
 * Tests for two installer pages, the installing page TForm7 and the finish page TForm8. The layout
 * tests construct each page and use ExpectPlaces to compare every control's name, parent,
 * position, size and tab order with expected values. The Finish fixture runs the finish page
 * inside EXPECT_EXIT children. PressFinish shows the page modally while a repeating timer executes
 * actionFinish, and the exit code and stderr text show what happened. Whether the product started
 * is checked afterwards in the parent, which waits for launched.txt to appear in the install
 * folder.
 */
#include "installer/Unit7.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "RunTestMachine.h"
#include "crt/crt.h"
#include "fmx/TAction.h"
#include "fmx/TBitmap.h"
#include "installer/SetupSettings.h"
#include "installer/Unit6.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkcheckbox_class.h"
#include "pack/tzkglyph_class.h"
#include "pack/tzkimagelist_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "pack/tzkprogressbar_class.h"
#include "pack/tzktimer_class.h"
#include "system/TStrings.h"
#include "winapi/DriveMap.h"

namespace {

// Turns a Windows-style path used by the installer into the host path where the test can reach the
// file.
std::filesystem::path HostOf(const UnicodeString& windowsPath) {
  return HostPathOf(windowsPath).value();
}

// One expected placement; a negative width, height or tab order skips that particular check.
struct Place {
  const char* name;
  TControl* control;
  TFmxObject* parent;
  float x, y, width, height;
  int tabOrder;  // -1: not checked
};

void ExpectPlaces(const std::vector<Place>& places) {
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    // A failed ASSERT returns from ExpectPlaces, so places after a null control are not checked.
    ASSERT_NE(p.control, nullptr);
    EXPECT_EQ(p.control->Name(), p.name);
    EXPECT_EQ(p.control->Parent(), p.parent);
    EXPECT_FLOAT_EQ(p.control->Position()->X(), p.x);
    EXPECT_FLOAT_EQ(p.control->Position()->Y(), p.y);
    if (p.width >= 0) {
      EXPECT_FLOAT_EQ(p.control->Width(), p.width);
    }
    if (p.height >= 0) {
      EXPECT_FLOAT_EQ(p.control->Height(), p.height);
    }
    if (p.tabOrder >= 0) {
      EXPECT_EQ(p.control->TabOrder(), p.tabOrder);
    }
  }
}

class Pages : public RunTestMachine {};

TEST_F(Pages, InstallingPageHasItsControlsWhereTheFormFilePutsThem) {
  std::unique_ptr<TForm7> page(new TForm7(nullptr));
  // Stops the page's timer at once, so no install run starts and the page is inspected as built.
  page->pTimer->SetEnabled(false);
  EXPECT_EQ(page->ClientWidth(), 603);
  EXPECT_EQ(page->ClientHeight(), 430);
  EXPECT_EQ(page->Position(), TFormPosition::ScreenCenter);
  EXPECT_EQ(page->BorderStyle(), TFmxFormBorderStyle::Sizeable);
  // Both panels are aligned to the top, so zkPanel2 starts at 49, the height of zkPanel1.
  ExpectPlaces({
      {"zkPanel1", page->zkPanel1, page.get(), 0, 0, 603, 49, 0},
      {"LabelInstalling", page->LabelInstalling, page->zkPanel1, 6, 4, -1, -1, -1},
      {"LabelPleaseWait", page->LabelPleaseWait, page->zkPanel1, 14, 25, -1, -1, -1},
      {"zkPanel2", page->zkPanel2, page.get(), 0, 49, 603, 344, 1},
      {"LabelProgress", page->LabelProgress, page->zkPanel2, 14, 6, -1, -1, -1},
      {"pBar", page->pBar, page->zkPanel2, 14, 22, 557, 17, -1},
      {"MemoLog", page->MemoLog, page->zkPanel2, 14, 45, 573, 284, 0},
      {"btnNext", page->btnNext, page.get(), 507, 399, 80, 22, 2},
  });
  EXPECT_EQ(page->zkPanel1->Align(), TAlignLayout::Top);
  EXPECT_EQ(page->zkPanel2->Align(), TAlignLayout::Top);
  EXPECT_EQ(page->LabelInstalling->Text(), "Installation process");
  EXPECT_TRUE(page->LabelInstalling->AutoSize());
  EXPECT_FALSE(page->LabelPleaseWait->TextSettings()->WordWrap());
  EXPECT_TRUE(page->MemoLog->ReadOnly());
  EXPECT_EQ(page->btnNext->Action(), page->actionNext);
  EXPECT_EQ(page->btnNext->Text(), "&Next");
  EXPECT_EQ(page->pTimer->Interval(), 10);
  EXPECT_EQ(page->pBar->Orientation(), TOrientation::Horizontal);
}

TEST_F(Pages, FinishPageHasItsControlsTextsAndPicture) {
  std::unique_ptr<TForm8> page(new TForm8(nullptr));
  EXPECT_EQ(page->ClientWidth(), 599);
  EXPECT_EQ(page->ClientHeight(), 430);
  EXPECT_EQ(page->Caption(), "Setup Kelvory 1.0");
  ExpectPlaces({
      {"zkPanel1", page->zkPanel1, page.get(), 0, 0, 599, 393, 1},
      {"LabelTitle", page->LabelTitle, page->zkPanel1, 225, 28, 357, 44, -1},
      {"LabelPleaseWait", page->LabelPleaseWait, page->zkPanel1, 225, 96, -1, -1, -1},
      {"CheckBoxLaunch", page->CheckBoxLaunch, page->zkPanel1, 226, 116, 351, 33, -1},
      {"zkGlyph1", page->zkGlyph1, page->zkPanel1, 20, 31, 190, 190, -1},
      {"btnFinish", page->btnFinish, page.get(), 506, 400, 80, 22, 0},
  });
  EXPECT_EQ(page->LabelTitle->Text(), "The installation of Kelvory 1.0 has been completed successfully.");
  EXPECT_TRUE(page->LabelTitle->TextSettings()->WordWrap());
  EXPECT_EQ(page->LabelTitle->TextSettings()->VertAlign(), TTextAlign::Leading);
  EXPECT_EQ(page->LabelPleaseWait->Text(), "Click the [Finish] button to exit this installer.");
  EXPECT_FALSE(page->LabelPleaseWait->TextSettings()->WordWrap());
  EXPECT_EQ(page->CheckBoxLaunch->Text(), "Launch Kelvory 1.0 once this installer has finished");
  EXPECT_TRUE(page->CheckBoxLaunch->IsChecked());
  EXPECT_TRUE(page->CheckBoxLaunch->TextSettings()->WordWrap());
  EXPECT_EQ(page->btnFinish->Text(), "&Finish");
  // The image list holds one 128 by 128 picture, which zkGlyph1 shows in a 190 by 190 area.
  ASSERT_EQ(page->pImageList->Count(), 1);
  EXPECT_EQ(page->pImageList->Source(0)->Width(), 128);
  EXPECT_EQ(page->pImageList->Source(0)->Height(), 128);
  EXPECT_EQ(page->zkGlyph1->Images(), page->pImageList);
  EXPECT_EQ(page->zkGlyph1->ImageIndex(), 0);
}

TEST_F(Pages, FinishPageRefusesToClose) {
  std::unique_ptr<TForm8> page(new TForm8(nullptr));
  page->Show();
  // Stands in for the window's close button; the page must ignore it and stay visible.
  page->WindowCloseRequested();
  EXPECT_TRUE(page->Visible());
  page->Hide();
}

class Finish : public RunTestMachine {
 protected:
  void SetUp() override {
    RunTestMachine::SetUp();
    // The install folder is created first so the probe can be copied into it.
    dir_ = SetupSettings->GetInstallDirectory().ToUtf8();
    std::filesystem::create_directories(Host(dir_));
    ShareMachineWithDeathTests();
  }
  // The installed product is the probe, copied where the run would have extracted it.
  void InstallProbe() {
    // KV_LAUNCH_PROBE is a host path to the probe program, copied over any earlier copy.
    std::filesystem::copy_file(KV_LAUNCH_PROBE, Host(exe()),
                               std::filesystem::copy_options::overwrite_existing);
    // Arms the launch with the install folder as the working directory and the copied probe as the
    // file.
    SetupSettings->SetLaunch(true, UnicodeString(dir_), UnicodeString(exe()));
  }
  std::string exe() const { return dir_ + "\\kelvory.exe"; }
  bool Launched() const {
    // Polls every 20 ms for up to 10 seconds, because the started program writes its marker file
    // in its own time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::filesystem::exists(Host(dir_ + "\\launched.txt"))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Runs in the death-test child; the page is never deleted because the process ends here.
  static void PressFinish(bool launch) {
    TForm8* page = new TForm8(nullptr);
    page->CheckBoxLaunch->SetIsChecked(launch);
    AnswerDialogs(page);
    // Executes Finish every 20 ms from inside the modal loop; Finish must end the process with its
    // own code.
    EveryMs(20, [page] { page->actionFinish->Execute(); });
    page->ShowModal();
    // Reached only if ShowModal returns; code 9 matches none of the expected codes, so a page that
    // closes without exiting fails the test.
    crt::exit(9);
  }

  std::string dir_;
};

TEST_F(Finish, WithTheBoxOnStartsTheProductAndEndsWithCodeZero) {
  InstallProbe();
  EXPECT_EXIT(PressFinish(true), testing::ExitedWithCode(0), "");
  EXPECT_TRUE(Launched());
}

TEST_F(Finish, WithTheBoxOffEndsWithCodeZeroAndStartsNothing) {
  InstallProbe();
  EXPECT_EXIT(PressFinish(false), testing::ExitedWithCode(0), "");
  // Gives a wrongly started product time to leave its marker before its absence is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(Host(dir_ + "\\launched.txt")));
}

TEST_F(Finish, AMissingProductIsReportedAndEndsWithCode255) {
  // The launch is armed, but nothing was copied, so the file it names does not exist.
  SetupSettings->SetLaunch(true, UnicodeString(dir_), UnicodeString(exe()));
  EXPECT_EXIT(PressFinish(true), testing::ExitedWithCode(255),
              "DIALOG:Kelvory\\|Not exists C:\\\\Program Files\\\\Kelvory\\\\kelvory.exe to run it");
}

TEST_F(Finish, WithoutALaunchTargetTheBoxDecidesTheCode) {
  // With no launch target set, a checked box reports an empty file name (hence two spaces in the
  // message) and exits with 255; an unchecked box exits with 0 without trying.
  EXPECT_EXIT(PressFinish(true), testing::ExitedWithCode(255), "DIALOG:Kelvory\\|Not exists  to run it");
  EXPECT_EXIT(PressFinish(false), testing::ExitedWithCode(0), "");
}

TEST_F(Finish, AProductThatCannotBeStartedIsReportedAndEndsWithCode255) {
  // A text file with execute permission exists but cannot be run, which gives the second kind of
  // error message.
  std::ofstream(Host(exe())) << "not a program\n";
  std::filesystem::permissions(Host(exe()), std::filesystem::perms::owner_all);
  SetupSettings->SetLaunch(true, UnicodeString(dir_), UnicodeString(exe()));
  EXPECT_EXIT(PressFinish(true), testing::ExitedWithCode(255),
              "DIALOG:Kelvory\\|Error running C:\\\\Program Files\\\\Kelvory\\\\kelvory.exe");
}

TEST_F(Finish, NextOnTheInstallingPageOpensTheFinishPageAfterASuccessfulRun) {
  InstallProbe();
  SetupSettings->SetDesktopShortcut(false);
  SetupSettings->SetStartMenuShortcut(false);
  EXPECT_EXIT(
      {
        auto* page = new TForm7(nullptr);
        // A timer does not fire again inside its own tick, so Finish has a timer of its own for the loop
        // that Next opens.
        EveryMs(20, [page] {
          // The finish page that Next creates is found among the installing page's owned
          // components, and its Finish is executed once it exists.
          for (int i = 0; i < page->ComponentCount(); ++i)
            if (auto* finish = dynamic_cast<TForm8*>(page->Components(i))) finish->actionFinish->Execute();
        });
        EveryMs(20, [page] {
          // Next is enabled only after the run has ended.
          if (!page->actionNext->Enabled()) return;
          // The sample product would stay running; the probe takes its place before it is started.
          std::filesystem::copy_file(KV_LAUNCH_PROBE, HostOf(SetupSettings->GetLaunchFile()),
                                     std::filesystem::copy_options::overwrite_existing);
          page->actionNext->Execute();
        });
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_TRUE(Launched()) << "the run extracted the product, and Finish started it";
}

}  // namespace
