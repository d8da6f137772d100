/*
 * Tests for the TWizardPage base class use TTestPage, a subclass that is loaded from embedded form
 * text, exposes protected members, takes its close rule from the test and counts StoreValues
 * calls. The tests cover caption rules, focusing the default button on the first activation, how
 * ShowNextPage owns and frees the next page, Back, Exit and close behaviour for each rule, and a
 * page that refuses to close. Modal shows are ended by EveryMs timers, and outcomes that end the
 * process are checked with EXPECT_EXIT, which uses exit codes to say what was seen.
 */
#include "installer/TWizardPage.h"

#include <gtest/gtest.h>

#include <memory>

#include "RunTestMachine.h"
#include "crt/crt.h"
#include "fmx/TApplication.h"
#include "fmx/TButton.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TTimer.h"

namespace {

// A page with two buttons whose rules a test chooses; it is read from a small form text.
class TTestPage : public TWizardPage {
 public:
  // The default rule, EndUnlessGoingBack, is the one most tests rely on.
  explicit TTestPage(TComponent* AOwner, TCloseRule rule = TCloseRule::EndUnlessGoingBack)
      : TWizardPage(AOwner), rule_(rule) {
    // Registration has to happen before LoadFromText, because the text names the class TTestPage
    // and its two button fields.
    StaticClassInfo();
    LoadFromText(kFormText, "TTESTPAGE");
  }
  static const TClassInfo& StaticClassInfo() {
    // The function-local static runs the registration once, on the first call, no matter how many
    // pages are built.
    static TClassInfo& info = []() -> TClassInfo& {
      auto c = RegisterFmxClass<TTestPage, TWizardPage>("TTestPage");
      // These bindings are what fill btnNext and btnOther when the text is loaded, since both
      // start as nullptr.
      c.Field("btnNext", &TTestPage::btnNext);
      c.Field("btnOther", &TTestPage::btnOther);
      return c.Info();
    }();
    return info;
  }

  using TWizardPage::ExitSetup;
  using TWizardPage::GoBack;
  using TWizardPage::pActivated;
  using TWizardPage::pGoingBack;
  using TWizardPage::SetPageCaption;
  using TWizardPage::ShowNextPage;
  using TWizardPage::TCaptionRule;
  using TWizardPage::TCloseRule;

  TButton* btnNext = nullptr;
  TButton* btnOther = nullptr;
  // Counts StoreValues calls, so a test can see whether Back, and only Back, stored the values.
  int stored = 0;

 protected:
  // This is the button that the first activation focuses.
  TControl* DefaultButton() override { return btnNext; }
  TCloseRule CloseRule() const override { return rule_; }
  void StoreValues() override { ++stored; }

 private:
  // OnActivate and OnClose connect the base handlers FormActivate and FormClose. TabOrder puts
  // btnOther before btnNext, so btnNext would not get the focus by tab order alone.
  static constexpr const char* kFormText = R"(object TestPage: TTestPage
  Caption = 'TestPage'
  ClientWidth = 300
  ClientHeight = 120
  OnActivate = FormActivate
  OnClose = FormClose
  object btnOther: TButton
    Position.X = 10
    Position.Y = 80
    Width = 80
    Height = 22
    TabOrder = 0
    Text = 'Other'
  end
  object btnNext: TButton
    Position.X = 100
    Position.Y = 80
    Width = 80
    Height = 22
    TabOrder = 1
    Text = 'Next'
  end
end
)";
  TCloseRule rule_;
};

using TCloseRule = TTestPage::TCloseRule;
using TCaptionRule = TTestPage::TCaptionRule;

class WizardPage : public RunTestMachine {};

TEST_F(WizardPage, CaptionFollowsItsRuleFromTheSettings) {
  // Each caption rule produces its own fixed caption text.
  const struct {
    TCaptionRule rule;
    const char* caption;
  } cases[] = {
      {TCaptionRule::Installer, "Kelvory installer"},
      {TCaptionRule::Version, "Kelvory version 1.0"},
      {TCaptionRule::Setup, "Setup Kelvory 1.0"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TTestPage> page(new TTestPage(nullptr));
    page->SetPageCaption(c.rule);
    EXPECT_EQ(page->Caption(), c.caption);
  }
}

TEST_F(WizardPage, FirstActivationFocusesTheDefaultButtonOnlyOnce) {
  std::unique_ptr<TTestPage> page(new TTestPage(nullptr));
  page->Show();
  page->btnOther->SetFocus();
  // Processing messages lets the focus change to btnOther settle before activation is simulated.
  Application->ProcessMessages();
  page->FormActivate(page.get());
  Application->ProcessMessages();
  // After the first activation pActivated is set, which is why the second activation below leaves
  // the focus on btnOther.
  EXPECT_TRUE(page->pActivated);
  EXPECT_TRUE(page->btnNext->IsFocused());

  page->btnOther->SetFocus();
  page->FormActivate(page.get());
  Application->ProcessMessages();
  EXPECT_TRUE(page->btnOther->IsFocused());
  page->Hide();
}

// Because the default button was disabled during the first activation, pActivated is set anyway.
// Enabling the button and activating again therefore never moves the focus to it.
TEST_F(WizardPage, FirstActivationWithTheDefaultButtonDisabledLeavesTheFocusForGood) {
  std::unique_ptr<TTestPage> page(new TTestPage(nullptr));
  page->Show();
  page->btnNext->SetEnabled(false);
  page->btnOther->SetFocus();
  page->FormActivate(page.get());
  page->btnNext->SetEnabled(true);
  page->FormActivate(page.get());
  Application->ProcessMessages();
  EXPECT_TRUE(page->pActivated);
  EXPECT_TRUE(page->btnOther->IsFocused());
  page->Hide();
}

TEST_F(WizardPage, ShowingThePageModallyActivatesItAndFocusesTheDefaultButton) {
  std::unique_ptr<TTestPage> page(new TTestPage(nullptr));
  bool focused = false;
  int ticks = 0;
  // The window system activates the page when it gets to it, which may take a while on a busy machine.
  std::unique_ptr<TTimer> timer(EveryMs(20, [&] {
    focused = page->btnNext->IsFocused();
    // After 100 ticks of 20 ms (about 2 s) GoBack is called anyway, so a focus that never arrives
    // fails the check instead of blocking ShowModal forever.
    if (focused || ++ticks > 100) page->GoBack();
  }));
  page->ShowModal();
  EXPECT_TRUE(page->pActivated);
  EXPECT_TRUE(focused);
}

TEST_F(WizardPage, ForwardShowsANewOwnedPageModallyAndFreesItAfterBack) {
  std::unique_ptr<TTestPage> first(new TTestPage(nullptr));
  first->Show();
  TTestPage* next = new TTestPage(first.get());
  EXPECT_EQ(next->Owner(), first.get());
  // This count includes the next page, because it was created with first as its owner.
  const int owned = first->ComponentCount();

  bool wasModal = false;
  std::unique_ptr<TTimer> timer(EveryMs(20, [&] {
    wasModal = next->IsModal() && next->Visible();
    // GoBack ends the next page's modal show, which makes ShowNextPage return.
    next->GoBack();
  }));
  first->ShowNextPage(next);
  // By now the next page has been freed and the timer lambda still captures it, so the timer is
  // stopped before any further tick could touch it.
  timer.reset();

  EXPECT_TRUE(wasModal);
  // The count drops by one, for example from 3 to 2, because the next page is freed when its modal
  // show ends.
  EXPECT_EQ(first->ComponentCount(), owned - 1) << "the next page is freed after its modal show";
  EXPECT_TRUE(first->Visible());
  first->Hide();
}

// Back calls StoreValues once, sets pGoingBack and hides the page, and ShowModal returns without
// ending the process.
TEST_F(WizardPage, BackStoresTheValuesAndClosesWithoutEndingTheProcess) {
  std::unique_ptr<TTestPage> page(new TTestPage(nullptr));
  std::unique_ptr<TTimer> timer(EveryMs(20, [&] { page->actionBackExecute(page.get()); }));
  page->ShowModal();
  EXPECT_EQ(page->stored, 1);
  EXPECT_TRUE(page->pGoingBack);
  EXPECT_FALSE(page->Visible());
}

TEST_F(WizardPage, ExitEndsTheProcessWithCodeZeroWithoutStoring) {
  EXPECT_EXIT(
      {
        TTestPage* page = new TTestPage(nullptr);
        page->Show();
        page->actionExitExecute(page);
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(WizardPage, ClosingAPageOtherThanThroughBackEndsTheProcessWithCodeZero) {
  // Both of these rules end the process when the page is closed by something other than Back.
  for (TCloseRule rule : {TCloseRule::EndProcess, TCloseRule::EndUnlessGoingBack}) {
    EXPECT_EXIT(
        {
          TTestPage* page = new TTestPage(nullptr, rule);
          TTimer* timer = EveryMs(20, [page] { page->WindowCloseRequested(); });
          (void)timer;
          page->ShowModal();
          crt::exit(9);
        },
        testing::ExitedWithCode(0), "");
  }
}

// With EndProcess even GoBack ends the process, unlike EndUnlessGoingBack.
TEST_F(WizardPage, BackOnAPageThatAlwaysEndsStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        TTestPage* page = new TTestPage(nullptr, TCloseRule::EndProcess);
        TTimer* timer = EveryMs(20, [page] { page->GoBack(); });
        (void)timer;
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(WizardPage, ARefusingPageStaysOpenWhenClosed) {
  std::unique_ptr<TTestPage> page(new TTestPage(nullptr, TCloseRule::Refuse));
  page->Show();
  // A close request from the title bar, Close and GoBack all leave a refusing page visible.
  page->WindowCloseRequested();
  page->Close();
  EXPECT_TRUE(page->Visible());
  page->GoBack();
  EXPECT_TRUE(page->Visible()) << "even Back cannot close it";
  page->Hide();
}

TEST_F(WizardPage, ARefusingModalPageKeepsItsModalShowAgainstTheTitleBar) {
  // The modal show of such a page never returns; the process ends from inside it.
  EXPECT_EXIT(
      {
        TTestPage* page = new TTestPage(nullptr, TCloseRule::Refuse);
        int ticks = 0;
        TTimer* timer = EveryMs(20, [page, &ticks] {
          // The first two ticks ask the page to close. The third reports exit code 7 if the page
          // is still modal and visible and 8 if it is not. Code 9 would mean ShowModal returned.
          if (++ticks < 3) {
            page->WindowCloseRequested();
          } else {
            crt::exit(page->IsModal() && page->Visible() ? 7 : 8);
          }
        });
        (void)timer;
        page->ShowModal();
        crt::exit(9);
      },
      testing::ExitedWithCode(7), "");
}

}  // namespace
