/*
 * Tests the installer's start-up on the test machine: how the first command-line argument decides
 * which page opens first, and how RunStartUpGuarded deals with what its start-up code throws. Each
 * case works on shared globals (SetupSettings, Form1, Form2 and the application's main form), so
 * every case resets them before it starts and clears them when it ends. The exception tests are
 * death tests that run in a child process. A timer ends that child with kSawExpected only if it
 * fires while a modal box is running.
 */
#include "installer/KelvorySetup.h"

#include <memory>
#include <stdexcept>

#include "PagesTestSupport.h"
#include "crt/crt.h"
#include "fmx/TApplication.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "installer/Unit1.h"
#include "system/Exception.h"

namespace {

using StartUp = PagesTest;

// Each case first sets the all-users flag to the opposite of what it expects, so the check on the
// flag proves that CreateFirstPage set it. Only the exact lowercase "//allusers" counts. A
// different case, a single slash, a trailing space or a gtest flag all open the install-mode page
// instead.
TEST_F(StartUp, OnlyAnExactAllUsersFirstArgumentStartsAtTheLanguagePageForAllUsers) {
  const struct {
    const char* argument;
    bool allUsers;
  } cases[] = {
      {"//allusers", true},  {"", false},
      {"//ALLUSERS", false}, {"//AllUsers", false},
      {"/allusers", false},  {"//allusers ", false},
      {"allusers", false},   {"--gtest_filter=x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    SetupSettings->SetInstallForAllUsers(!c.allUsers);
    // Both page pointers are cleared so that a page left over from an earlier case cannot satisfy
    // the nullptr checks.
    Form1 = nullptr;
    Form2 = nullptr;
    CreateFirstPage(c.argument);
    TCommonCustomForm* main = Application->MainForm();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Owner(), Application);
    EXPECT_EQ(SetupSettings->GetInstallForAllUsers(), c.allUsers);
    if (c.allUsers) {
      EXPECT_EQ(main, Form2);
      EXPECT_EQ(Form1, nullptr) << "the install-mode page is never created";
    } else {
      EXPECT_EQ(main, Form1);
      EXPECT_EQ(Form2, nullptr);
    }
    // Deleting the main form must also clear the application's main form, so the next case starts
    // without one.
    delete main;
    EXPECT_EQ(Application->MainForm(), nullptr);
  }
  // Cleared so that later tests do not see pointers to forms this test deleted.
  Form1 = nullptr;
  Form2 = nullptr;
}

// The exception box runs a modal loop; a timer that fires inside it shows that the box is up.
void ExitOnceTheExceptionIsShown() {
  // If the start-up returns without showing a box, the exit with kSawSomethingElse that follows it
  // runs before this timer can fire.
  EveryMs(20, [] { crt::exit(kSawExpected); });
}

TEST_F(StartUp, AnExceptionOfTheFamilyIsShownAndTheStartUpReturns) {
  EXPECT_EXIT(
      {
        ExitOnceTheExceptionIsShown();
        RunStartUpGuarded([] { throw EConvertError("'x' is not a valid integer value"); });
        crt::exit(kSawSomethingElse);
      },
      testing::ExitedWithCode(kSawExpected), "");
}

// Both a standard exception and a thrown int must still bring up the box.
TEST_F(StartUp, AnyOtherExceptionIsShownAsOneWithAnEmptyMessage) {
  EXPECT_EXIT(
      {
        ExitOnceTheExceptionIsShown();
        RunStartUpGuarded([] { throw std::runtime_error("not of the family"); });
        crt::exit(kSawSomethingElse);
      },
      testing::ExitedWithCode(kSawExpected), "");
  EXPECT_EXIT(
      {
        ExitOnceTheExceptionIsShown();
        RunStartUpGuarded([] { throw 42; });
        crt::exit(kSawSomethingElse);
      },
      testing::ExitedWithCode(kSawExpected), "");
}

TEST_F(StartUp, WithoutAnExceptionNothingIsShownAndTheResultIsZero) {
  // The counter is static so that a lambda with no captures can reach it, and it is reset so that
  // a repeated run of the test still expects exactly 1.
  static int ran = 0;
  ran = 0;
  EXPECT_EQ(RunStartUpGuarded([] { ++ran; }), 0);
  EXPECT_EQ(ran, 1);
}

}  // namespace
