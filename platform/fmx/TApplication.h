#pragma once

#include "fmx/TClosure.h"
#include "fmx/TComponent.h"
#include "system/Exception.h"

class TCommonCustomForm;

using TExceptionEvent = TClosure<TObject*, Exception*>;

// The application object. The first form made by CreateForm is the main form; Run shows it and runs the
// event loop until it closes or Terminate is called.
class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Makes sure the host's application exists; a test may have made it already.
  void Initialize();
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    if (!mainForm_) mainForm_ = form;
  }
  void Run();
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Clears Terminated so a test can run the loop again.
  void ResetTerminated() { terminated_ = false; }

  // Shows a message box with the exception's message.
  void ShowException(Exception* e);
  // What happens to an exception raised in an event handler: OnException when it is set, else
  // ShowException.
  void HandleException(Exception* e);
  TExceptionEvent OnException;

  TCommonCustomForm* MainForm() const { return mainForm_; }
  void SetMainForm(TCommonCustomForm* form) { mainForm_ = form; }
  const UnicodeString& Title() const { return title_; }
  void SetTitle(const UnicodeString& title) { title_ = title; }

  void FormDestroyed(TCommonCustomForm* form);

 private:
  TCommonCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool running_ = false;
  UnicodeString title_;
};

extern TApplication* Application;
