/*
 * Lets the user choose the desktop and Start-menu shortcuts. FormCreate sets the texts from the
 * software name, restores the desktop choice from SetupSettings and checks the Start-menu box
 * every time the page is created. StoreValues writes both boxes back to SetupSettings. Next calls
 * it and then opens the ready-to-install page.
 */
#include "installer/Unit4.h"

#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "installer/SetupSettings.h"
#include "installer/Unit5.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkcheckbox_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkpanel_class.h"

TForm5* Form5 = nullptr;

// Registration runs before the form resource is loaded, as on the other pages.
TForm5::TForm5(TComponent* Owner) : TWizardPage(Owner) {
  StaticClassInfo();
  LoadFormResource();
}

const TClassInfo& TForm5::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TForm5, TWizardPage>("TForm5");
    c.Method("FormCreate", &TForm5::FormCreate);
    c.Method("actionNextExecute", &TForm5::actionNextExecute);
    c.Field("zkPanel1", &TForm5::zkPanel1);
    c.Field("zkLabel1", &TForm5::zkLabel1);
    c.Field("zkLabel2", &TForm5::zkLabel2);
    c.Field("zkPanel2", &TForm5::zkPanel2);
    c.Field("LabelSelectAdditionalTasks", &TForm5::LabelSelectAdditionalTasks);
    c.Field("zkLabel5", &TForm5::zkLabel5);
    c.Field("cbShortcutDesktop", &TForm5::cbShortcutDesktop);
    c.Field("cbShortcutInStartMenu", &TForm5::cbShortcutInStartMenu);
    c.Field("btnBack", &TForm5::btnBack);
    c.Field("btnNext", &TForm5::btnNext);
    c.Field("btnExit", &TForm5::btnExit);
    c.Field("zkActionList1", &TForm5::zkActionList1);
    c.Field("actionExit", &TForm5::actionExit);
    c.Field("actionBack", &TForm5::actionBack);
    c.Field("actionNext", &TForm5::actionNext);
    return c.Info();
  }();
  return info;
}

void TForm5::FormCreate(TObject* /*Sender*/) {
  const UnicodeString name = SetupSettings->GetSoftwareName();
  SetPageCaption(TCaptionRule::Setup);
  cbShortcutDesktop->SetText("Create a shortcut on the Desktop for " + name);
  cbShortcutDesktop->SetIsChecked(SetupSettings->GetDesktopShortcut());
  cbShortcutInStartMenu->SetText("Creates a shortcut for " + name +
                                 " directly in the Start Menu's programs list");
  // Unlike the desktop box, this one is not read back from SetupSettings. Each new instance of the
  // page, created by Next on the folder page, shows it checked again even after it was cleared.
  cbShortcutInStartMenu->SetIsChecked(true);
  LabelSelectAdditionalTasks->SetText(
      "Select the additional tasks you want this installation program to perform during the " + name +
      " installation, and then click the [Next] button.");
}

void TForm5::StoreValues() {
  SetupSettings->SetDesktopShortcut(cbShortcutDesktop->IsChecked());
  SetupSettings->SetStartMenuShortcut(cbShortcutInStartMenu->IsChecked());
}

void TForm5::actionNextExecute(TObject* /*Sender*/) {
  // Storing first means the summary page, created next, reads these choices in its FormCreate.
  StoreValues();
  ShowNextPage(new TForm6(this));
}

TControl* TForm5::DefaultButton() {
  return btnNext;
}
