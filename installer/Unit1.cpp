/*
 * Defines the first two wizard pages. TForm1 offers the install mode. For all users it starts this
 * same program again, elevated, with //allusers and then closes. For the current user it hides
 * itself and shows TForm2 modally. TForm2 lists the license languages and stores the chosen index
 * before showing TForm3. Each constructor registers its class, loads its form file, loads pictures
 * from RCDATA resources into the page's image list and rebinds the controls to that list.
 */
#include "installer/Unit1.h"

#include <memory>

#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "installer/SetupSettings.h"
#include "installer/Unit2.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkcombobox_class.h"
#include "pack/tzkglyph_class.h"
#include "pack/tzkimagelist_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzklayout_class.h"
#include "pack/tzkpanel_class.h"
#include "system/SysUtilsFiles.h"
#include "system/TResourceStream.h"
#include "system/TStrings.h"
#include "util/ShellWrappers.h"
#include "util/TAboutBox.h"
#include "util/TMessageDialog.h"
#include "winapi/Resources.h"
#include "winapi/ShellExecute.h"

// These are set by CreateFirstPage through Application->CreateForm. Pages made by ShowNextPage are
// not stored here.
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;

namespace {

void AddPicture(TzkImageList* list, const char* resourceName) {
  TResourceStream stream(HInstance, resourceName, RT_RCDATA);
  list->AddFromStream(&stream);
}

// The controls read their picture when they are bound to the list, which the form file does before the
// pictures are in it.
void RebindPictures(TzkImageList* list, std::initializer_list<TzkButton*> buttons, TzkGlyph* glyph) {
  for (TzkButton* button : buttons) {
    button->SetImages(nullptr);
    button->SetImages(list);
  }
  glyph->SetImages(nullptr);
  glyph->SetImages(list);
}

}  // namespace

// TForm1

TForm1::TForm1(TComponent* Owner) : TWizardPage(Owner) {
  // Registration comes before LoadFormResource so that the form file's handler and field names can
  // be bound.
  StaticClassInfo();
  LoadFormResource();
  // Pictures take list indexes in the order they are added: 0 installer icon, 1 all users, 2 me
  // only, 3 about.
  AddPicture(pImageList, "PICTURE_INSTALLER_ICON");
  AddPicture(pImageList, "PICTURE_ALL_USERS");
  AddPicture(pImageList, "PICTURE_ME_ONLY");
  AddPicture(pImageList, "PICTURE_ABOUT");
  RebindPictures(pImageList, {zkButton1, zkButton2, btnAboutMe}, zkGlyph1);
}

const TClassInfo& TForm1::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TForm1, TWizardPage>("TForm1");
    c.Method("FormCreate", &TForm1::FormCreate);
    c.Method("actionInstallForAllUsersExecute", &TForm1::actionInstallForAllUsersExecute);
    c.Method("actionInstallForMeOnlyExecute", &TForm1::actionInstallForMeOnlyExecute);
    c.Method("btnAboutMeClick", &TForm1::btnAboutMeClick);
    c.Method("btnExitClick", &TForm1::btnExitClick);
    c.Method("FormKeyDown", &TForm1::FormKeyDown);
    c.Field("btnExit", &TForm1::btnExit);
    c.Field("zkPanel1", &TForm1::zkPanel1);
    c.Field("zkLabel1", &TForm1::zkLabel1);
    c.Field("pLabelCanBeInstalled", &TForm1::pLabelCanBeInstalled);
    c.Field("zkLayout1", &TForm1::zkLayout1);
    c.Field("zkButton1", &TForm1::zkButton1);
    c.Field("zkButton2", &TForm1::zkButton2);
    c.Field("zkGlyph1", &TForm1::zkGlyph1);
    c.Field("btnAboutMe", &TForm1::btnAboutMe);
    c.Field("zkActionList1", &TForm1::zkActionList1);
    c.Field("actionInstallForAllUsers", &TForm1::actionInstallForAllUsers);
    c.Field("actionInstallForMeOnly", &TForm1::actionInstallForMeOnly);
    c.Field("actionExit", &TForm1::actionExit);
    c.Field("pImageList", &TForm1::pImageList);
    return c.Info();
  }();
  return info;
}

void TForm1::FormCreate(TObject* /*Sender*/) {
  SetPageCaption(TCaptionRule::Installer);
  pLabelCanBeInstalled->SetText("The " + SetupSettings->GetSoftwareName() + " version " +
                                SetupSettings->GetSoftwareVersion() +
                                " can be installed for all users (you will be prompted for administrator "
                                "privileges) or just for you.");
}

void TForm1::actionInstallForAllUsersExecute(TObject* /*Sender*/) {
  // The elevated copy receives //allusers as its first argument. Its CreateFirstPage then selects
  // the all-users mode and opens TForm2 directly.
  const UnicodeString verb = "runas";
  const UnicodeString program = ParamStr(0);
  const UnicodeString parameters = "//allusers";
  // A result of 0 closes this page, which applies its close rule to this process. Any other result
  // leaves the page open and reports the shell error with the verb and program.
  if (RunShellExecute(Handle(), verb, program, &parameters, nullptr, SW_SHOWNORMAL) == 0) {
    Close();
    return;
  }
  std::unique_ptr<TMessageDialog> dialog(new TMessageDialog());
  dialog->ShowShellExecuteError(SetupSettings->GetSoftwareName(), verb, program);
}

void TForm1::actionInstallForMeOnlyExecute(TObject* /*Sender*/) {
  // Hiding first leaves only the next page on screen while it is shown modally.
  Hide();
  SetupSettings->SetInstallForAllUsers(false);
  ShowNextPage(new TForm2(this));
}

void TForm1::btnAboutMeClick(TObject* /*Sender*/) {
  // Index 0 of pImageList, the installer icon picture, is passed to the about box.
  std::unique_ptr<TAboutBox> about(new TAboutBox(this, "zandrik Installer", "1.0", pImageList, 0));
  about->ShowModal();
}

void TForm1::btnExitClick(TObject* /*Sender*/) {
  ExitSetup();
}

void TForm1::FormKeyDown(TObject* /*Sender*/, WORD& Key, bool AltHeld) {
  if (!AltHeld) return;
  // Alt+A and Alt+M run the two install actions. Key holds the upper-case virtual key code
  // whichever letter case was typed.
  if (Key == 'A') {
    actionInstallForAllUsersExecute(this);
  } else if (Key == 'M') {
    actionInstallForMeOnlyExecute(this);
  }
}

// TForm2

TForm2::TForm2(TComponent* Owner) : TWizardPage(Owner) {
  // The steps follow the same order as TForm1: registration, then form file, then pictures.
  StaticClassInfo();
  LoadFormResource();
  AddPicture(pImageList, "PICTURE_INSTALLER_ICON");
  // No buttons here take pictures, so only the glyph is rebound.
  RebindPictures(pImageList, {}, zkGlyph1);
}

const TClassInfo& TForm2::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TForm2, TWizardPage>("TForm2");
    c.Method("FormCreate", &TForm2::FormCreate);
    c.Method("actionNextExecute", &TForm2::actionNextExecute);
    c.Field("zkPanel1", &TForm2::zkPanel1);
    c.Field("pLabelSelectLanguage", &TForm2::pLabelSelectLanguage);
    c.Field("pLanguajes", &TForm2::pLanguajes);
    c.Field("zkGlyph1", &TForm2::zkGlyph1);
    c.Field("btnNext", &TForm2::btnNext);
    c.Field("btnExit", &TForm2::btnExit);
    c.Field("zkActionList1", &TForm2::zkActionList1);
    c.Field("actionExit", &TForm2::actionExit);
    c.Field("actionNext", &TForm2::actionNext);
    c.Field("pImageList", &TForm2::pImageList);
    return c.Info();
  }();
  return info;
}

void TForm2::FormCreate(TObject* /*Sender*/) {
  SetPageCaption(TCaptionRule::Version);
  pLabelSelectLanguage->SetText("Select the language used to display this software's license.");
  // Clearing first keeps the list to exactly two entries, whatever the form file held: 0 English
  // and 1 Spanish, with English selected.
  pLanguajes->Clear();
  pLanguajes->Items()->Add("English");
  pLanguajes->Items()->Add("Spanish");
  pLanguajes->SetItemIndex(0);
}

void TForm2::actionNextExecute(TObject* /*Sender*/) {
  // The stored value is the combo box index, 0 for English or 1 for Spanish. It replaces the -1
  // the settings start with.
  SetupSettings->SetLanguageIndex(pLanguajes->ItemIndex());
  ShowNextPage(new TForm3(this));
}
