#pragma once

#include "installer/TWizardPage.h"

class TAction;
class TzkActionList;
class TzkButton;
class TzkLabel;
class TzkMemo;
class TzkPanel;
class TzkProgressBar;
class TzkTimer;

// The installing page. The first tick of its timer runs the installation; it cannot be closed and it
// leaves only through Next, once the run has succeeded, to the finish page.
class TForm7 : public TWizardPage {
 public:
  explicit TForm7(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();

  void FormCreate(TObject* Sender);
  void actionNextExecute(TObject* Sender);
  void pTimerTimer(TObject* Sender);

  // 0 after a successful run; after a failure the process ends with exit code -1.
  int RunInstallation();

  TzkPanel* zkPanel1 = nullptr;
  TzkLabel* LabelInstalling = nullptr;
  TzkLabel* LabelPleaseWait = nullptr;
  TzkPanel* zkPanel2 = nullptr;
  TzkLabel* LabelProgress = nullptr;
  TzkProgressBar* pBar = nullptr;
  TzkMemo* MemoLog = nullptr;
  TzkButton* btnNext = nullptr;
  TzkTimer* pTimer = nullptr;
  TzkActionList* zkActionList1 = nullptr;
  TAction* actionNext = nullptr;

 protected:
  TControl* DefaultButton() override;
  TCloseRule CloseRule() const override { return TCloseRule::Refuse; }

 private:
  [[noreturn]] void Fail(const UnicodeString& text);

  bool pStarted = false;
};
