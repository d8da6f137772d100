/*
 * Checks how the application reports exceptions: ShowException, and exceptions thrown from event
 * handlers, open a critical message box titled with the application title, while an OnException
 * handler takes the place of the box. ReadAndCloseNextBox arms AnswerNextDialog before the call
 * that opens the box. The box is then read and closed from inside its own modal loop, which lets
 * the blocking call return. TSeenBox collects the text, title and icon and counts the boxes.
 * TearDown clears OnException and the title, since Application is shared.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

#include "GuiHelpers.h"
#include "fmx/TApplication.h"
#include "fmx/TButton.h"
#include "fmx/TForm.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"
#include "system/Exception.h"

namespace {

// boxes counts the boxes answered, so a count of 1 proves that exactly one box opened per call.
struct TSeenBox {
  QString text;
  QString title;
  bool critical = false;
  int boxes = 0;
};

// Reads the next message box and closes it with its Ok button.
void ReadAndCloseNextBox(TSeenBox& seen) {
  // seen is captured by reference; the calls that follow block until the box is closed, so it is
  // still alive when the answer runs.
  AnswerNextDialog<QMessageBox>([&seen](QMessageBox* box) {
    seen.text = box->text();
    seen.title = box->windowTitle();
    seen.critical = box->icon() == QMessageBox::Critical;
    ++seen.boxes;
    box->button(QMessageBox::Ok)->click();
  });
}

class ApplicationTest : public GuiTest {
 protected:
  void TearDown() override {
    Application->OnException = nullptr;
    Application->SetTitle("");
    GuiTest::TearDown();
  }
};

}  // namespace

TEST_F(ApplicationTest, ShowExceptionShowsTheMessageUntilTheBoxIsClosed) {
  Application->SetTitle("Kelvory Setup");
  TSeenBox seen;
  ReadAndCloseNextBox(seen);
  EFCreateError e("Cannot create file \"C:\\Kelvory\\kelvory.exe\"");
  // Returns only after the box has been closed, so seen is already filled when checked.
  Application->ShowException(&e);
  EXPECT_EQ(seen.boxes, 1);
  EXPECT_EQ(seen.text, "Cannot create file \"C:\\Kelvory\\kelvory.exe\"");
  EXPECT_EQ(seen.title, "Kelvory Setup");
  EXPECT_TRUE(seen.critical);
}

TEST_F(ApplicationTest, ShowExceptionOfAnEmptyMessageShowsAnEmptyBox) {
  TSeenBox seen;
  ReadAndCloseNextBox(seen);
  Exception e("");
  Application->ShowException(&e);
  EXPECT_EQ(seen.boxes, 1);
  EXPECT_EQ(seen.text, "");
}

TEST_F(ApplicationTest, AnExceptionInAnEventHandlerIsShownAndTheProgramGoesOn) {
  TForm* form = TForm::CreateNew(nullptr);
  auto* button = new TButton(form);
  button->SetParent(form);
  int thrown = 0;
  button->OnClick = [&](TObject*) {
    ++thrown;
    // Three throws per run: a framework exception, a standard exception and a plain int; the first
    // two are shown by their message, and the int gives an empty box.
    switch (thrown) {
      case 1:
        throw EResNotFound("Resource RESOURCE_1 not found");
      case 2:
        throw std::runtime_error("bad_alloc-like failure");
      default:
        throw 42;
    }
  };
  form->Show();
  struct Case {
    const char* shown;
  };
  for (Case c : {Case{"Resource RESOURCE_1 not found"}, Case{"bad_alloc-like failure"}, Case{""}}) {
    TSeenBox seen;
    ReadAndCloseNextBox(seen);
    // The handler throws inside the click; the box opens and is answered before click returns.
    static_cast<QPushButton*>(WidgetOf(button))->click();
    EXPECT_EQ(seen.boxes, 1) << c.shown;
    EXPECT_EQ(seen.text, c.shown);
  }
  EXPECT_EQ(thrown, 3);
  delete form;
}

TEST_F(ApplicationTest, OnExceptionReplacesTheBox) {
  UnicodeString handled;
  TObject* sender = nullptr;
  Application->OnException = [&](TObject* s, Exception* e) {
    sender = s;
    handled = e->Message;
  };
  TForm* form = TForm::CreateNew(nullptr);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
  static_cast<QPushButton*>(WidgetOf(button))->click();
  // Gives anything deferred a chance to run, so the check for an open modal widget covers a box
  // that might have opened late.
  Application->ProcessMessages();
  EXPECT_EQ(handled, "'x' is not a valid integer value");
  // The handler gets Application as sender, not the button that threw.
  EXPECT_EQ(sender, Application);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  delete form;
}
