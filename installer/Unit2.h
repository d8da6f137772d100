/*
 * Declares the licence page class. Its event handlers and control fields are public so that
 * Unit2.cpp can register them by name, while the loading and acceptance helpers stay private.
 */
#pragma once

#include "installer/TWizardPage.h"

class TAction;
class TStyleBook;
class TzkActionList;
class TzkButton;
class TzkLabel;
class TzkMemo;
class TzkPanel;
class TzkRadioButton;

// The licence agreement page: the licence in the chosen language; Next only while it is accepted.
class TForm3 : public TWizardPage {
 public:
  explicit TForm3(TComponent* Owner);
  static const TClassInfo& StaticClassInfo();

  void FormCreate(TObject* Sender);
  void rbIAcceptChange(TObject* Sender);
  void rbIDoNotAcceptChange(TObject* Sender);
  void actionNextExecute(TObject* Sender);

  TzkPanel* zkPanel1 = nullptr;
  TzkLabel* zkLabel1 = nullptr;
  TzkLabel* zkLabel2 = nullptr;
  TzkPanel* zkPanel2 = nullptr;
  TzkLabel* zkLabel3 = nullptr;
  TzkMemo* MemoLicense = nullptr;
  TzkRadioButton* rbIAccept = nullptr;
  TzkRadioButton* rbIDoNotAccept = nullptr;
  TzkButton* btnBack = nullptr;
  TzkButton* btnNext = nullptr;
  TzkButton* btnExit = nullptr;
  TStyleBook* StyleBook1 = nullptr;
  TzkActionList* zkActionList1 = nullptr;
  TAction* actionExit = nullptr;
  TAction* actionBack = nullptr;
  TAction* actionNext = nullptr;

 protected:
  TControl* DefaultButton() override;
  // Writes into SetupSettings whether the accept button is checked. actionNextExecute calls it
  // before moving on.
  void StoreValues() override;

 private:
  void LoadLicense();
  // Enables Next exactly while the accept button is checked.
  void FollowAcceptance();
};

extern TForm3* Form3;
