#pragma once

#include "installer/TWizardPage.h"

class TAction;
class TzkActionList;
class TzkButton;
class TzkEditPath;
class TzkLabel;
class TzkPanel;

// The destination folder page: proposes the folder for the install mode, lets an all-users install
// change it, and checks it before going on.
class TForm4 : public TWizardPage {
 public:
  explicit TForm4(TComponent* Owner);
  static const TClassInfo& StaticClassInfo();

  void FormCreate(TObject* Sender);
  void btnBrowseClick(TObject* Sender);
  void actionNextExecute(TObject* Sender);

  TzkPanel* zkPanel1 = nullptr;
  TzkLabel* zkLabel1 = nullptr;
  TzkLabel* pLabelWhereShould = nullptr;
  TzkPanel* zkPanel2 = nullptr;
  TzkLabel* pLabelWillInstall = nullptr;
  TzkEditPath* EditPath = nullptr;
  TzkButton* btnBrowse = nullptr;
  TzkLabel* pLabelSizeForInstall = nullptr;
  TzkButton* btnBack = nullptr;
  TzkButton* btnNext = nullptr;
  TzkButton* btnExit = nullptr;
  TzkActionList* zkActionList1 = nullptr;
  TAction* actionExit = nullptr;
  TAction* actionBack = nullptr;
  TAction* actionNext = nullptr;

 protected:
  TControl* DefaultButton() override;
  // Back stores the text as it stands, without any check.
  void StoreValues() override;
};

extern TForm4* Form4;
