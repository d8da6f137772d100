/*
 * Declares the additional tasks page. The public handlers and control fields are the names
 * Unit4.cpp registers, and the two overrides supply the default button and the store step.
 */
#pragma once

#include "installer/TWizardPage.h"

class TAction;
class TzkActionList;
class TzkButton;
class TzkCheckBox;
class TzkLabel;
class TzkPanel;

// The additional tasks page: the desktop and Start-menu shortcut choices.
class TForm5 : public TWizardPage {
 public:
  explicit TForm5(TComponent* Owner);
  static const TClassInfo& StaticClassInfo();

  void FormCreate(TObject* Sender);
  void actionNextExecute(TObject* Sender);

  TzkPanel* zkPanel1 = nullptr;
  TzkLabel* zkLabel1 = nullptr;
  TzkLabel* zkLabel2 = nullptr;
  TzkPanel* zkPanel2 = nullptr;
  TzkLabel* LabelSelectAdditionalTasks = nullptr;
  TzkLabel* zkLabel5 = nullptr;
  // Its checked state is restored from SetupSettings in FormCreate.
  TzkCheckBox* cbShortcutDesktop = nullptr;
  TzkCheckBox* cbShortcutInStartMenu = nullptr;
  TzkButton* btnBack = nullptr;
  TzkButton* btnNext = nullptr;
  TzkButton* btnExit = nullptr;
  TzkActionList* zkActionList1 = nullptr;
  TAction* actionExit = nullptr;
  TAction* actionBack = nullptr;
  TAction* actionNext = nullptr;

 protected:
  TControl* DefaultButton() override;
  // Copies both check boxes into SetupSettings.
  void StoreValues() override;
};

extern TForm5* Form5;
