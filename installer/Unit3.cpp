/*
 * Proposes and checks the installation folder. FormCreate builds the texts from the software name
 * and the required space. It proposes a folder under the Program Files or local app data location,
 * depending on the install mode, and locks the path for a current-user install. Browse replaces
 * the path with a picked folder. Next rejects an empty path and asks before reusing an existing
 * folder, then writes the path to SetupSettings and opens the additional tasks page.
 */
#include "installer/Unit3.h"

#include <memory>

#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "installer/SetupSettings.h"
#include "installer/Unit4.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkeditpath_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkpanel_class.h"
#include "system/SysUtils.h"
#include "system/SysUtilsFiles.h"
#include "util/ShellWrappers.h"
#include "util/TMessageDialog.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* Owner) : TWizardPage(Owner) {
  StaticClassInfo();
  LoadFormResource();
}

const TClassInfo& TForm4::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TForm4, TWizardPage>("TForm4");
    c.Method("FormCreate", &TForm4::FormCreate);
    c.Method("btnBrowseClick", &TForm4::btnBrowseClick);
    c.Method("actionNextExecute", &TForm4::actionNextExecute);
    c.Field("zkPanel1", &TForm4::zkPanel1);
    c.Field("zkLabel1", &TForm4::zkLabel1);
    c.Field("pLabelWhereShould", &TForm4::pLabelWhereShould);
    c.Field("zkPanel2", &TForm4::zkPanel2);
    c.Field("pLabelWillInstall", &TForm4::pLabelWillInstall);
    c.Field("EditPath", &TForm4::EditPath);
    c.Field("btnBrowse", &TForm4::btnBrowse);
    c.Field("pLabelSizeForInstall", &TForm4::pLabelSizeForInstall);
    c.Field("btnBack", &TForm4::btnBack);
    c.Field("btnNext", &TForm4::btnNext);
    c.Field("btnExit", &TForm4::btnExit);
    c.Field("zkActionList1", &TForm4::zkActionList1);
    c.Field("actionExit", &TForm4::actionExit);
    c.Field("actionBack", &TForm4::actionBack);
    c.Field("actionNext", &TForm4::actionNext);
    return c.Info();
  }();
  return info;
}

void TForm4::FormCreate(TObject* /*Sender*/) {
  const UnicodeString name = SetupSettings->GetSoftwareName();
  SetPageCaption(TCaptionRule::Setup);
  pLabelWhereShould->SetText("Where should " + name + " be installed?");
  pLabelWillInstall->SetText(
      "This installation software will install " + name +
      " in the following folder. If you are installing for all users, you can select a different folder "
      "(which will be the one all users access) by clicking Browse. Otherwise, if you are installing this "
      "software only for yourself, you will not be able to modify the installation folder because it will "
      "be installed in a subfolder of your user profile.");
  // With a comma as the thousands separator and a period as the decimal one, 1234.5 MB shows as
  // 1,234.50 and 0.5 as 0.50, since the digit before the point is required.
  pLabelSizeForInstall->SetText("At least " + FormatFloat("##,##0.00", SetupSettings->GetRequiredSpaceMB()) +
                                " MB of free disk space is required.");
  const bool allUsers = SetupSettings->GetInstallForAllUsers();
  // For an all-users install of a product named App, the proposal is the PROGRAMFILES value
  // followed by \App. Otherwise it sits under LOCALAPPDATA.
  EditPath->SetText(GetEnvironmentVariable(allUsers ? "PROGRAMFILES" : "LOCALAPPDATA") + "\\" + name);
  EditPath->SetEnabled(allUsers);
  btnBrowse->SetEnabled(allUsers);
}

void TForm4::btnBrowseClick(TObject* /*Sender*/) {
  UnicodeString folder;
  // Only a 0 result replaces the text; any other result leaves the path as it was.
  if (SelectFolder("Browse for folder", EditPath->Text(), folder) == 0) EditPath->SetText(folder);
}

void TForm4::StoreValues() {
  SetupSettings->SetInstallDirectory(EditPath->Text());
}

void TForm4::actionNextExecute(TObject* /*Sender*/) {
  const UnicodeString folder = EditPath->Text();
  const UnicodeString title = SetupSettings->GetSoftwareName();
  // An empty path shows a message and stays on this page without storing anything.
  if (folder.IsEmpty()) {
    std::unique_ptr<TMessageDialog> dialog(new TMessageDialog());
    dialog->ShowOk(title, "Specify an installation directory");
    return;
  }
  if (DirectoryExists(folder)) {
    std::unique_ptr<TMessageDialog> dialog(new TMessageDialog());
    const int answer = dialog->AskYesNo(
        title, "The directory: " + folder +
                   " already exists. Do you want to use that folder to install this software?");
    dialog.reset();
    // The dialog is released before the answer is acted on. Any answer other than 0 keeps the user
    // on this page and leaves the stored directory unchanged.
    if (answer != 0) return;
  }
  SetupSettings->SetInstallDirectory(folder);
  ShowNextPage(new TForm5(this));
}

TControl* TForm4::DefaultButton() {
  return btnNext;
}
