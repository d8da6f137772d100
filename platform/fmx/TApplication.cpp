/*
 * Drives the host event loop for the global application object. Run shows the main form and blocks
 * in a local QEventLoop whose address sits in runLoop, so Terminate can quit it from inside a
 * handler. Exceptions raised in handlers go to OnException, or else to a critical message box.
 */
#include "fmx/TApplication.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>

#include "fmx/TCommonCustomForm.h"
#include "fmx/private/FmxPrivate.h"

TApplication* Application = new TApplication(nullptr);

namespace {
QEventLoop* runLoop = nullptr;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  EnsureQtApplication();
}

void TApplication::Run() {
  EnsureQtApplication();
  if (mainForm_) mainForm_->Show();
  running_ = true;
  // When Terminate ran before Run, the loop is skipped and Run returns at once; terminated_ stays
  // set until ResetTerminated.
  if (!terminated_) {
    QEventLoop loop;
    runLoop = &loop;
    loop.exec();
    // Cleared after exec returns so a later Terminate does not touch the destroyed local loop.
    runLoop = nullptr;
  }
  running_ = false;
}

void TApplication::ProcessMessages() {
  EnsureQtApplication();
  QApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
  terminated_ = true;
  // Outside Run runLoop is null, so Terminate then only sets the flag.
  if (runLoop) runLoop->quit();
}

void TApplication::ShowException(Exception* e) {
  EnsureQtApplication();
  QMessageBox box(QMessageBox::Critical, ToQString(title_), ToQString(e ? e->Message : UnicodeString()),
                  QMessageBox::Ok);
  box.exec();
}

void TApplication::HandleException(Exception* e) {
  if (OnException) {
    OnException(this, e);
  } else {
    ShowException(e);
  }
}

void TApplication::FormDestroyed(TCommonCustomForm* form) {
  // Forgets a destroyed main form so Run and MainForm never see a dangling pointer.
  if (mainForm_ == form) mainForm_ = nullptr;
}
