#pragma once

#include "installer/TWizardPage.h"
#include "winapi/WinTypes.h"

class TAction;
class TzkActionList;
class TzkButton;
class TzkComboBox;
class TzkGlyph;
class TzkImageList;
class TzkLabel;
class TzkLayout;
class TzkPanel;

// The install-mode page: all users (an elevated second process) or only the current user (this process
// goes on with the licence-language page).
class TForm1 : public TWizardPage {
 public:
  explicit TForm1(TComponent* Owner);
  static const TClassInfo& StaticClassInfo();

  void FormCreate(TObject* Sender);
  void actionInstallForAllUsersExecute(TObject* Sender);
  void actionInstallForMeOnlyExecute(TObject* Sender);
  void btnAboutMeClick(TObject* Sender);
  void btnExitClick(TObject* Sender);
  // Bound to no event: with Alt held, A takes the all-users path and M the current-user path.
  void FormKeyDown(TObject* Sender, WORD& Key, bool AltHeld);

  TzkButton* btnExit = nullptr;
  TzkPanel* zkPanel1 = nullptr;
  TzkLabel* zkLabel1 = nullptr;
  TzkLabel* pLabelCanBeInstalled = nullptr;
  TzkLayout* zkLayout1 = nullptr;
  TzkButton* zkButton1 = nullptr;
  TzkButton* zkButton2 = nullptr;
  TzkGlyph* zkGlyph1 = nullptr;
  TzkButton* btnAboutMe = nullptr;
  TzkActionList* zkActionList1 = nullptr;
  TAction* actionInstallForAllUsers = nullptr;
  TAction* actionInstallForMeOnly = nullptr;
  TAction* actionExit = nullptr;
  TzkImageList* pImageList = nullptr;

 protected:
  TCloseRule CloseRule() const override { return TCloseRule::EndProcess; }
};

// The licence-language page: the first page of the elevated all-users process.
class TForm2 : public TWizardPage {
 public:
  explicit TForm2(TComponent* Owner);
  static const TClassInfo& StaticClassInfo();

  void FormCreate(TObject* Sender);
  void actionNextExecute(TObject* Sender);

  TzkPanel* zkPanel1 = nullptr;
  TzkLabel* pLabelSelectLanguage = nullptr;
  TzkComboBox* pLanguajes = nullptr;
  TzkGlyph* zkGlyph1 = nullptr;
  TzkButton* btnNext = nullptr;
  TzkButton* btnExit = nullptr;
  TzkActionList* zkActionList1 = nullptr;
  TAction* actionExit = nullptr;
  TAction* actionNext = nullptr;
  TzkImageList* pImageList = nullptr;

 protected:
  TCloseRule CloseRule() const override { return TCloseRule::EndProcess; }
};

extern TForm1* Form1;
extern TForm2* Form2;
