/*
 * Tests the licence page (TForm3): its layout, and which embedded licence text it loads for the
 * stored language index. It also covers how the two radio buttons drive Next and the stored
 * acceptance, and what Back, Next, Exit and closing do. The expected licence text is read straight
 * from the RT_RCDATA resource. Modal pages are driven from EveryMs timers, and the ending paths
 * run as death tests expecting code 0.
 */
#include "installer/Unit2.h"

#include <memory>

#include "PagesTestSupport.h"
#include "crt/crt.h"
#include "fmx/TApplication.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "installer/Unit3.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "pack/tzkradiobutton_class.h"
#include "system/TEncoding.h"
#include "system/TResourceStream.h"
#include "system/TStrings.h"
#include "winapi/Resources.h"

namespace {

using LicencePage = PagesTest;

// Reads the named resource as UTF-8 lines and returns them joined by Text(), the same form in
// which the memo's Lines()->Text() is compared.
UnicodeString LicenceText(const char* resource) {
  TResourceStream stream(HInstance, resource, RT_RCDATA);
  TStringList lines;
  lines.LoadFromStream(&stream, TEncoding::UTF8);
  return lines.Text();
}

TEST_F(LicencePage, ControlsMatchTheirTable) {
  std::unique_ptr<TForm3> page(new TForm3(Application));
  EXPECT_EQ(page->ClientWidth(), 604);
  EXPECT_EQ(page->ClientHeight(), 430);
  EXPECT_EQ(page->BorderStyle(), TFmxFormBorderStyle::Single);
  EXPECT_EQ(page->Position(), TFormPosition::ScreenCenter);
  EXPECT_EQ(page->StyleBook(), page->StyleBook1);
  ExpectLayout(page.get(),
               {
                   {"zkPanel1", "TzkPanel", "form", 0, 0, 604, 49},
                   {"zkLabel1", "TzkLabel", "zkPanel1", 6, 4, -1, -1, "License agreement"},
                   {"zkLabel2", "TzkLabel", "zkPanel1", 14, 25, -1, -1,
                    "Please read the following important information before continuing"},
                   {"zkPanel2", "TzkPanel", "form", 0, 49, 604, 344},
                   {"zkLabel3", "TzkLabel", "zkPanel2", 14, 9, -1, -1,
                    "It is necessary what you accept the terms of this agreement before proceeding with the "
                    "installation."},
                   {"MemoLicense", "TzkMemo", "zkPanel2", 14, 33, 573, 258},
                   {"rbIAccept", "TzkRadioButton", "zkPanel2", 14, 298, 171, 19, "I &accept the agreement"},
                   {"rbIDoNotAccept", "TzkRadioButton", "zkPanel2", 14, 318, 195, 19,
                    "I do &not accept the agreement"},
                   {"btnBack", "TzkButton", "form", 330, 401, 80, 22, "&Back"},
                   {"btnNext", "TzkButton", "form", 418, 401, 80, 22, "&Next"},
                   {"btnExit", "TzkButton", "form", 506, 401, 80, 22, "E&xit"},
               });
  EXPECT_EQ(TabSequence(page.get()),
            (std::vector<std::string>{"zkPanel1", "zkPanel2", "btnBack", "btnExit", "btnNext"}));
  EXPECT_EQ(TabSequence(page->zkPanel2),
            (std::vector<std::string>{"MemoLicense", "rbIAccept", "rbIDoNotAccept"}));
  EXPECT_TRUE(page->MemoLicense->WordWrap());
  EXPECT_FALSE(page->MemoLicense->ReadOnly());
  EXPECT_EQ(page->Caption(), "Setup Kelvory 1.0");
}

TEST_F(LicencePage, ShowsTheLicenceOfTheChosenLanguage) {
  const struct {
    int languageIndex;
    const char* resource;
  } cases[] = {{0, "RESOURCE_100"}, {1, "RESOURCE_101"}, {-1, "RESOURCE_101"}, {7, "RESOURCE_101"}};
  // The two texts must differ, or the cases could pass whichever resource was loaded; index 0
  // selects RESOURCE_100, while 1, -1 and 7 all fall to RESOURCE_101.
  ASSERT_NE(LicenceText("RESOURCE_100"), LicenceText("RESOURCE_101"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languageIndex);
    SetupSettings->SetLanguageIndex(c.languageIndex);
    std::unique_ptr<TForm3> page(new TForm3(Application));
    EXPECT_EQ(page->MemoLicense->Lines()->Text(), LicenceText(c.resource));
    // More than one line shows the text was split into lines rather than loaded as a single
    // string.
    EXPECT_GT(page->MemoLicense->Lines()->Count(), 1);
  }
}

TEST_F(LicencePage, NextIsEnabledOnlyWhileTheAgreementIsAccepted) {
  std::unique_ptr<TForm3> page(new TForm3(Application));
  // On a fresh page "Do not accept" is checked and Next is disabled.
  EXPECT_FALSE(page->rbIAccept->IsChecked());
  EXPECT_TRUE(page->rbIDoNotAccept->IsChecked());
  EXPECT_FALSE(page->btnNext->Enabled());

  page->rbIAccept->SetIsChecked(true);
  // The radio buttons exclude each other, so checking one unchecks the other.
  EXPECT_FALSE(page->rbIDoNotAccept->IsChecked());
  EXPECT_TRUE(page->btnNext->Enabled());

  page->rbIDoNotAccept->SetIsChecked(true);
  EXPECT_FALSE(page->rbIAccept->IsChecked());
  EXPECT_FALSE(page->btnNext->Enabled());

  // The memo is not read-only, but editing it changes neither Next nor the stored acceptance.
  page->MemoLicense->Lines()->Add("typed by the user");
  EXPECT_FALSE(page->btnNext->Enabled());
  // Toggling the buttons alone stores nothing; only Back or Next store the acceptance, as the next
  // test shows.
  EXPECT_FALSE(SetupSettings->GetLicenseAccepted());
}

TEST_F(LicencePage, AStoredAcceptanceIsShownWithNextEnabledAndFocusedOnFirstActivation) {
  // Stored before construction, because the page reads it when it is built.
  SetupSettings->SetLicenseAccepted(true);
  std::unique_ptr<TForm3> page(new TForm3(Application));
  EXPECT_TRUE(page->rbIAccept->IsChecked());
  EXPECT_FALSE(page->rbIDoNotAccept->IsChecked());
  EXPECT_TRUE(page->btnNext->Enabled());
  bool focused = false;
  int ticks = 0;
  // The activation comes from the window system; give it time on a slow (sanitizer) build.
  std::unique_ptr<TTimer> back(EveryMs(20, [&] {
    // Each tick records the focus; the page leaves through Back once focus is seen, or after 100
    // ticks (about 2 s), so ShowModal cannot wait forever.
    focused = page->btnNext->IsFocused();
    if (focused || ++ticks > 100) page->actionBackExecute(page.get());
  }));
  page->ShowModal();
  EXPECT_TRUE(focused);
}

TEST_F(LicencePage, BackAndNextStoreTheAcceptance) {
  std::unique_ptr<TForm3> page(new TForm3(Application));
  page->rbIAccept->SetIsChecked(true);
  // Back closes the modal page and stores the checked acceptance.
  std::unique_ptr<TTimer> back(EveryMs(20, [&] { page->actionBackExecute(page.get()); }));
  page->ShowModal();
  EXPECT_TRUE(SetupSettings->GetLicenseAccepted());
  // The timer captures the page by reference, so it is freed before the page.
  back.reset();
  page.reset();

  std::unique_ptr<TForm3> again(new TForm3(Application));
  again->Show();
  // The new page starts with "accept" checked from the stored true value; switching it off before
  // Next must store false.
  again->rbIDoNotAccept->SetIsChecked(true);
  int destinationPages = 0;
  // Next opens the destination page modally; the timer sends it Back so actionNextExecute returns.
  std::unique_ptr<TTimer> leave(EveryMs(20, [&] {
    auto* destination = dynamic_cast<TForm4*>(FindForm("TForm4"));
    if (!destination || !destination->IsModal() || destination->ModalResult() != mrNone) return;
    ++destinationPages;
    EXPECT_EQ(destination->Owner(), again.get());
    destination->actionBackExecute(destination);
  }));
  // The action is run directly, so it runs even though btnNext is disabled while "Do not accept"
  // is checked.
  again->actionNextExecute(again.get());
  EXPECT_EQ(destinationPages, 1);
  EXPECT_FALSE(SetupSettings->GetLicenseAccepted());
  again->Hide();
}

TEST_F(LicencePage, ExitAndClosingOtherThanThroughBackEndTheProcessWithCodeZero) {
  EXPECT_EXIT(
      {
        TForm3* page = new TForm3(Application);
        page->Show();
        page->actionExitExecute(page);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
  // Closing a modal licence page any way other than Back ends the program with 0.
  EXPECT_EXIT(
      {
        TForm3* page = new TForm3(Application);
        EveryMs(20, [page] { page->WindowCloseRequested(); });
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
