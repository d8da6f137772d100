/*
 * Declares the ready-to-install page. It overrides DefaultButton but not StoreValues, and every
 * value it shows comes from SetupSettings.
 */
#pragma once

#include "installer/TWizardPage.h"

class TAction;
class TzkActionList;
class TzkButton;
class TzkLabel;
class TzkMemo;
class TzkPanel;

// The ready-to-install page: a summary of the choices; Install starts the install run.
class TForm6 : public TWizardPage {
 public:
  explicit TForm6(TComponent* Owner);
  static const TClassInfo& StaticClassInfo();

  void FormCreate(TObject* Sender);
  void actionInstallExecute(TObject* Sender);

  TzkPanel* zkPanel1 = nullptr;
  TzkLabel* zkLabel1 = nullptr;
  TzkLabel* LabelSetupIsNowReady = nullptr;
  TzkPanel* zkPanel2 = nullptr;
  TzkLabel* LabelClickTheInstall = nullptr;
  TzkLabel* LabelLog = nullptr;
  // Holds the summary lines that FormCreate rebuilds from SetupSettings.
  TzkMemo* MemoLog = nullptr;
  TzkButton* btnBack = nullptr;
  TzkButton* btnInstall = nullptr;
  TzkButton* btnExit = nullptr;
  TzkActionList* zkActionList1 = nullptr;
  TAction* actionInstall = nullptr;
  TAction* actionExit = nullptr;
  TAction* actionBack = nullptr;

 protected:
  TControl* DefaultButton() override;
};

extern TForm6* Form6;
