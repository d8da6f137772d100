/*
 * Checks how forms end modal shows, react to close requests, keep timers running in nested loops,
 * get activated and focused, end Application->Run, pass handler exceptions to the application,
 * free released forms and size their frame and client area. Each test drives a form through the
 * real Qt event loop. Work scheduled with Later runs inside the nested loop of ShowModal, so
 * ShowModal returns only once that scheduled code closes the form or sets a result.
 * PressTitleBarClose stands for the user's close button: it delivers a QCloseEvent straight to the
 * form's widget rather than calling Close.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "GuiHelpers.h"
#include "fmx/TApplication.h"
#include "fmx/TButton.h"
#include "fmx/TForm.h"
#include "fmx/TTimer.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"
#include "system/Exception.h"

using FormTest = GuiTest;

namespace {

// sendEvent delivers the event synchronously, so by the time this returns the widget has handled
// the close request and the caller can check Visible at once.
void PressTitleBarClose(TCommonCustomForm* form) {
  QCloseEvent event;
  QApplication::sendEvent(FormWidgetOf(form), &event);
}

}  // namespace

TEST_F(FormTest, ButtonWithModalResultEndsTheModalShowWithIt) {
  TForm* form = TForm::CreateNew(Application);
  auto* yes = new TButton(form);
  yes->SetParent(form);
  yes->SetModalResult(mrYes);
  yes->SetText("&Yes");
  int clicks = 0, closes = 0;
  yes->OnClick = [&](TObject*) { ++clicks; };
  form->OnClose = [&](TObject*, TCloseAction& action) {
    // A close caused by a button's modal result is expected to arrive with caHide, which leaves
    // the form hidden once ShowModal returns.
    EXPECT_EQ(action, caHide);
    ++closes;
  };
  // The click is deferred until ShowModal's loop runs and goes through the QPushButton itself, so
  // the button's OnClick and its modal result act as on a real press.
  Later([&] { static_cast<QPushButton*>(WidgetOf(yes))->click(); });
  EXPECT_EQ(form->ShowModal(), mrYes);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(form->Visible());
  // The form is owned by Application; Free is used here and delete in other tests.
  form->Free();
}

TEST_F(FormTest, CloseAndTheTitleBarEndAModalShowWithCancel) {
  // The same check runs twice: once for TForm::Close and once for a title-bar close event, and
  // each must give mrCancel and exactly one OnClose.
  for (bool titleBar : {false, true}) {
    TForm* form = TForm::CreateNew(Application);
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    Later([&] {
      if (titleBar) {
        PressTitleBarClose(form);
      } else {
        form->Close();
      }
    });
    EXPECT_EQ(form->ShowModal(), mrCancel) << "title bar: " << titleBar;
    EXPECT_EQ(closes, 1);
    delete form;
  }
}

TEST_F(FormTest, CloseActionNoneKeepsTheWindowOpenAgainstCloseAndTheTitleBar) {
  TForm* form = TForm::CreateNew(Application);
  auto* ok = new TButton(form);
  ok->SetParent(form);
  ok->SetModalResult(mrOk);
  bool allow = false;
  int refused = 0;
  // Refuses every close until allow is set and counts each refusal; the test expects two, one from
  // the title bar and one from Close.
  form->OnClose = [&](TObject*, TCloseAction& action) {
    if (!allow) {
      action = caNone;
      ++refused;
    }
  };
  // Nested Later calls each run on a later pass of the modal loop, after the previous close
  // attempt has been handled, so Visible can be checked between the steps.
  Later([&] {
    PressTitleBarClose(form);
    Later([&] {
      EXPECT_TRUE(form->Visible());
      form->Close();
      Later([&] {
        EXPECT_TRUE(form->Visible());
        // A refused close must leave ModalResult at mrNone, or the modal loop would end anyway.
        EXPECT_EQ(form->ModalResult(), mrNone);
        allow = true;
        // With allow set, ok's mrOk now closes the form and becomes ShowModal's result.
        ok->Click();
      });
    });
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(refused, 2);
  delete form;
}

TEST_F(FormTest, CloseActionNoneKeepsAModelessWindowShown) {
  // A modeless form on the stack with no owner; no loop runs, so each close request is handled
  // before the next line checks Visible.
  TForm form(nullptr);
  form.OnClose = [](TObject*, TCloseAction& action) { action = caNone; };
  form.Show();
  PressTitleBarClose(&form);
  EXPECT_TRUE(form.Visible());
  // With the handler removed, the close action keeps its default and the form is hidden.
  form.OnClose = nullptr;
  form.Close();
  EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, TimerFiresInsideNestedModalLoops) {
  TForm* outer = TForm::CreateNew(Application);
  TForm* inner = TForm::CreateNew(outer);
  // The timer is owned by inner, which is owned by outer; only outer is freed at the end.
  auto* timer = new TTimer(inner);
  timer->SetInterval(5);
  int ticks = 0;
  timer->OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, timer);
    // With a 5 ms interval, the ticks can only arrive if the inner modal loop dispatches timers;
    // the third tick ends inner's show with mrOk.
    if (++ticks == 3) inner->SetModalResult(mrOk);
  };
  TModalResult innerResult = mrNone;
  auto* open = new TButton(outer);
  open->SetParent(outer);
  // The click handler blocks in inner->ShowModal while outer's loop is suspended beneath it;
  // outer's result is set only after inner returns.
  open->OnClick = [&](TObject*) {
    innerResult = inner->ShowModal();
    outer->SetModalResult(mrNo);
  };
  Later([&] { open->Click(); });
  EXPECT_EQ(outer->ShowModal(), mrNo);
  EXPECT_EQ(innerResult, mrOk);
  EXPECT_EQ(ticks, 3);
  outer->Free();
}

TEST_F(FormTest, ActivationRunsOnActivateAndFocusCanMoveToAButton) {
  TForm* form = TForm::CreateNew(Application);
  auto* first = new TButton(form);
  first->SetParent(form);
  auto* second = new TButton(form);
  second->SetParent(form);
  second->Position()->SetX(100);
  second->SetName("pBtnNo");
  int activations = 0;
  form->OnActivate = [&](TObject* sender) {
    ++activations;
    // Looks up second by the name given at the top of the test and moves the focus to it from
    // inside the activation handler.
    auto* target = static_cast<TControl*>(
        static_cast<TComponent*>(static_cast<TForm*>(sender))->FindComponent("pBtnNo"));
    target->SetFocus();
  };
  // The window system activates a shown window when its event loop gets to it, which a busy machine delays.
  Later([&] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(FormWidgetOf(form)));
    // At least one, not exactly one: the window may be activated more than once while the test
    // waits.
    EXPECT_GE(activations, 1);
    EXPECT_TRUE(second->IsFocused());
    form->SetModalResult(mrOk);
  });
  form->ShowModal();
  form->Free();
}

TEST_F(FormTest, ClosingTheMainFormEndsRun) {
  TForm* form = TForm::CreateNew(Application);
  // With this form as main form, closing it is expected to terminate Run, which returns only then.
  Application->SetMainForm(form);
  Later([&] { PressTitleBarClose(form); });
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  // Application is shared by every test, so the terminated flag is reset for the next Run.
  Application->ResetTerminated();
  delete form;
  // Deleting the main form must clear Application's pointer to it rather than leave it dangling.
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormTest, AnExceptionInAnEventHandlerGoesToTheApplication) {
  TForm* form = TForm::CreateNew(Application);
  auto* b = new TButton(form);
  b->SetParent(form);
  // The throw happens inside Qt's click dispatch; the test expects it to reach
  // Application->OnException with its message intact.
  b->OnClick = [](TObject*) { throw EConvertError("bad number"); };
  UnicodeString seen;
  Application->OnException = [&](TObject*, Exception* e) { seen = e->Message; };
  static_cast<QPushButton*>(WidgetOf(b))->click();
  // Cleared right away because the handler refers to the local seen and Application outlives this
  // test.
  Application->OnException = nullptr;
  EXPECT_EQ(seen, "bad number");
  form->Free();
}

// Covers one Release, two Release calls, and the owner being deleted before the deferred free
// runs; in every case the form is destroyed exactly once.
TEST_F(FormTest, AReleasedFormIsFreedOnceWhateverFreesItFirst) {
  struct Case {
    const char* what;
    int releases;
    bool ownerFreesFirst;
  };
  for (Case c : {Case{"released", 1, false}, Case{"released twice", 2, false},
                 Case{"owner frees it before the loop", 1, true}}) {
    TForm* owner = TForm::CreateNew(nullptr);
    TForm* form = TForm::CreateNew(owner);
    int destroyed = 0;
    form->OnDestroy = [&](TObject*) { ++destroyed; };
    for (int i = 0; i < c.releases; ++i) form->Release();
    // Release only queues the free: until the loop runs, the form still counts as one of its
    // owner's components.
    EXPECT_EQ(owner->ComponentCount(), 1) << c.what << ": not freed before the loop runs";
    if (c.ownerFreesFirst) {
      delete owner;
      owner = nullptr;
    }
    // Runs the queued free; in the third case the owner has already destroyed the form, and the
    // queued free must not destroy it again.
    Application->ProcessMessages();
    EXPECT_EQ(destroyed, 1) << c.what;
    if (owner) {
      // Freeing the form also removes it from its owner's component list.
      EXPECT_EQ(owner->ComponentCount(), 0) << c.what;
      delete owner;
    }
  }
}

// As on the framework, Width and Height of a form made at run time include the frame and the title bar;
// without a window manager's report the frame is Windows 10's: 8 px sides and bottom, a 31 px title bar.
TEST_F(FormTest, WidthAndHeightAreTheOuterSizeAndClientSizeIsWhatIsLeft) {
  // Worked example with the frame above: width 450 minus 8 + 8 px sides gives ClientWidth 434;
  // height 172 minus the 31 px title bar and 8 px bottom gives ClientHeight 133. The Qt widget
  // holds only the client area.
  TForm* form = TForm::CreateNew(nullptr);
  form->SetHeight(172);
  form->SetWidth(450);
  EXPECT_EQ(form->Width(), 450);
  EXPECT_EQ(form->Height(), 172);
  EXPECT_EQ(form->ClientWidth(), 434);
  EXPECT_EQ(form->ClientHeight(), 133);
  EXPECT_EQ(FormWidgetOf(form)->size(), QSize(434, 133));
  // A control aligned to the client fills what is left inside the frame.
  auto* client = new TButton(form);
  client->SetParent(form);
  client->SetAlign(TAlignLayout::Client);
  EXPECT_FLOAT_EQ(client->Width(), 434);
  EXPECT_FLOAT_EQ(client->Height(), 133);

  // The fixed border of a box keeps the outer size; a window without a border has no frame.
  form->SetBorderStyle(TFmxFormBorderStyle::Single);
  EXPECT_EQ(form->ClientWidth(), 434);
  form->SetBorderStyle(TFmxFormBorderStyle::None);
  // Without a border there is no frame, so the client width equals the outer 450.
  EXPECT_EQ(form->ClientWidth(), 450);
  EXPECT_EQ(form->Width(), 450);
  form->SetBorderStyle(TFmxFormBorderStyle::Sizeable);

  // A client size given later rules, and the outer size follows from it.
  form->SetClientWidth(300);
  // A client width of 300 plus 8 + 8 px sides gives an outer width of 316; the height, and with it
  // ClientHeight 133, stays as before.
  EXPECT_EQ(form->Width(), 316);
  EXPECT_EQ(form->ClientHeight(), 133);

  // Centred on the screen by its outer size.
  form->SetPosition(TFormPosition::ScreenCenter);
  form->Show();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centering uses the outer size, with integer division: left = screen x + (screen width − 316) /
  // 2, and top is worked out the same way from 172.
  EXPECT_EQ(form->Left(), screen.x() + (screen.width() - 316) / 2);
  EXPECT_EQ(form->Top(), screen.y() + (screen.height() - 172) / 2);
  delete form;
}
