#pragma once

#include "installer/TWizardPage.h"

class TAction;
class TzkActionList;
class TzkButton;
class TzkCheckBox;
class TzkGlyph;
class TzkImageList;
class TzkLabel;
class TzkPanel;

// The finish page: reports the installation and, with its box left on, starts the installed product.
// Finish is the only way out; the window cannot be closed.
class TForm8 : public TWizardPage {
 public:
  explicit TForm8(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();

  void FormCreate(TObject* Sender);
  void actionFinishExecute(TObject* Sender);

  TzkPanel* zkPanel1 = nullptr;
  TzkLabel* LabelTitle = nullptr;
  TzkLabel* LabelPleaseWait = nullptr;
  TzkCheckBox* CheckBoxLaunch = nullptr;
  TzkGlyph* zkGlyph1 = nullptr;
  TzkButton* btnFinish = nullptr;
  TzkActionList* zkActionList1 = nullptr;
  TAction* actionFinish = nullptr;
  TzkImageList* pImageList = nullptr;

 protected:
  TControl* DefaultButton() override;
  TCloseRule CloseRule() const override { return TCloseRule::Refuse; }
};
