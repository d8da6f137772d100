#include "Unit7.h"

#include <memory>

#include "Resources.h"
#include "SetupSettings.h"
#include "ShellExecute.h"
#include "ShellWrappers.h"
#include "SysUtilsFiles.h"
#include "TAction.h"
#include "TClassBuilder.h"
#include "TMessageDialog.h"
#include "TResourceStream.h"
#include "crt.h"
#include "tzkactionlist_class.h"
#include "tzkbutton_class.h"
#include "tzkcheckbox_class.h"
#include "tzkglyph_class.h"
#include "tzkimagelist_class.h"
#include "tzklabel_class.h"
#include "tzkpanel_class.h"

namespace {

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
  const UnicodeString product = SetupSettings->GetSoftwareName() + " " + SetupSettings->GetSoftwareVersion();
  LabelTitle->SetText("The installation of " + product + " has been completed successfully.");
  CheckBoxLaunch->SetText("Launch " + product + " once this installer has finished");
  CheckBoxLaunch->SetIsChecked(true);
}

void TForm8::actionFinishExecute(TObject* /*Sender*/) {
  if (!CheckBoxLaunch->IsChecked()) crt::exit(0);
  const UnicodeString file = SetupSettings->GetLaunchFile();
  if (!FileExists(file)) FailWith("Not exists " + file + " to run it");
  if (RunShellExecute(Handle(), "open", file, nullptr, nullptr, SW_SHOWNORMAL) != 0)
    FailWith("Error running " + file);
  crt::exit(0);
}
