/*
 * The last page, shown after a successful install run. FormCreate loads the finish picture from an
 * embedded resource into the image list, fills the texts with the software name and version, and
 * checks the launch box. Finish always ends the process. The exit code is 0 when the box is
 * cleared or the program starts. It is -1, after a message, when the launch file is missing or
 * cannot be started.
 */
#include "installer/Unit7.h"

#include <memory>

#include "crt/crt.h"
#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "installer/SetupSettings.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkcheckbox_class.h"
#include "pack/tzkglyph_class.h"
#include "pack/tzkimagelist_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkpanel_class.h"
#include "system/SysUtilsFiles.h"
#include "system/TResourceStream.h"
#include "util/ShellWrappers.h"
#include "util/TMessageDialog.h"
#include "winapi/Resources.h"
#include "winapi/ShellExecute.h"

namespace {

// Shows the text in a box titled with the software name, then ends the process with code -1. The
// dialog is released before the exit call.
[[noreturn]] void FailWith(const UnicodeString& text) {
  auto dialog = std::make_unique<TMessageDialog>();
  dialog->ShowOk(SetupSettings->GetSoftwareName(), text);
  dialog.reset();
  crt::exit(-1);
}

}  // namespace

TForm8::TForm8(TComponent* AOwner) : TWizardPage(AOwner) {
  StaticClassInfo();
  LoadFormResource();
}

const TClassInfo& TForm8::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TForm8, TWizardPage>("TForm8");
    c.Field("zkPanel1", &TForm8::zkPanel1);
    c.Field("LabelTitle", &TForm8::LabelTitle);
    c.Field("LabelPleaseWait", &TForm8::LabelPleaseWait);
    c.Field("CheckBoxLaunch", &TForm8::CheckBoxLaunch);
    c.Field("zkGlyph1", &TForm8::zkGlyph1);
    c.Field("btnFinish", &TForm8::btnFinish);
    c.Field("zkActionList1", &TForm8::zkActionList1);
    c.Field("actionFinish", &TForm8::actionFinish);
    c.Field("pImageList", &TForm8::pImageList);
    c.Method("FormCreate", &TForm8::FormCreate);
    c.Method("actionFinishExecute", &TForm8::actionFinishExecute);
    return c.Info();
  }();
  return info;
}

TControl* TForm8::DefaultButton() {
  return btnFinish;
}

void TForm8::FormCreate(TObject* /*Sender*/) {
  // The picture is a resource of its own; the glyph shows it once the list holds it.
  auto picture = std::make_unique<TResourceStream>(HInstance, "PICTURE_FINISH", RT_RCDATA);
  pImageList->AddFromStream(picture.get());
  zkGlyph1->SetImages(pImageList);

  SetPageCaption(TCaptionRule::Setup);
  // For a product App at version 2.1 this gives "App 2.1", which is used in both texts.
  const UnicodeString product = SetupSettings->GetSoftwareName() + " " + SetupSettings->GetSoftwareVersion();
  LabelTitle->SetText("The installation of " + product + " has been completed successfully.");
  CheckBoxLaunch->SetText("Launch " + product + " once this installer has finished");
  CheckBoxLaunch->SetIsChecked(true);
}

void TForm8::actionFinishExecute(TObject* /*Sender*/) {
  if (!CheckBoxLaunch->IsChecked()) crt::exit(0);
  // This is the executable path the installing page stored with SetLaunch once its run succeeded.
  const UnicodeString file = SetupSettings->GetLaunchFile();
  if (!FileExists(file)) FailWith("Not exists " + file + " to run it");
  // Any result other than 0 from RunShellExecute counts as a failure to start.
  if (RunShellExecute(Handle(), "open", file, nullptr, nullptr, SW_SHOWNORMAL) != 0)
    FailWith("Error running " + file);
  crt::exit(0);
}
