/*
 * Shows the choices made so far, before anything is installed. FormCreate clears the log memo,
 * then adds one line each for the destination folder and the two shortcut choices, all read from
 * SetupSettings. A page built after going back and changing a choice therefore shows the new
 * values. Install opens the installing page, which does the work; this page stores nothing of its
 * own.
 */
#include "installer/Unit5.h"

#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "installer/SetupSettings.h"
#include "installer/Unit6.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "system/TStrings.h"
#include "util/TextTests.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(TComponent* Owner) : TWizardPage(Owner) {
  StaticClassInfo();
  LoadFormResource();
}

const TClassInfo& TForm6::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TForm6, TWizardPage>("TForm6");
    c.Method("FormCreate", &TForm6::FormCreate);
    c.Method("actionInstallExecute", &TForm6::actionInstallExecute);
    c.Field("zkPanel1", &TForm6::zkPanel1);
    c.Field("zkLabel1", &TForm6::zkLabel1);
    c.Field("LabelSetupIsNowReady", &TForm6::LabelSetupIsNowReady);
    c.Field("zkPanel2", &TForm6::zkPanel2);
    c.Field("LabelClickTheInstall", &TForm6::LabelClickTheInstall);
    c.Field("LabelLog", &TForm6::LabelLog);
    c.Field("MemoLog", &TForm6::MemoLog);
    c.Field("btnBack", &TForm6::btnBack);
    c.Field("btnInstall", &TForm6::btnInstall);
    c.Field("btnExit", &TForm6::btnExit);
    c.Field("zkActionList1", &TForm6::zkActionList1);
    c.Field("actionInstall", &TForm6::actionInstall);
    c.Field("actionExit", &TForm6::actionExit);
    c.Field("actionBack", &TForm6::actionBack);
    return c.Info();
  }();
  return info;
}

void TForm6::FormCreate(TObject* /*Sender*/) {
  const UnicodeString name = SetupSettings->GetSoftwareName();
  // Clearing first leaves the memo holding exactly the three summary lines added below.
  MemoLog->Lines()->Clear();
  SetPageCaption(TCaptionRule::Setup);
  LabelSetupIsNowReady->SetText("This installer is ready to begin installing " + name +
                                " on this computer; this is a summary of what will be done.");
  LabelClickTheInstall->SetText("Click the [Install] button to begin installing " + name +
                                ". If you need to make changes to this installation configuration, click the "
                                "[Back] button.");
  MemoLog->Lines()->Add("Destination folder: " + SetupSettings->GetInstallDirectory());
  // BoolToYesNo turns each stored flag into the text after the colon.
  MemoLog->Lines()->Add("Create a desktop shortcut: " + BoolToYesNo(SetupSettings->GetDesktopShortcut()));
  MemoLog->Lines()->Add("Creates a shortcut directly in the Start Menu's programs list: " +
                        BoolToYesNo(SetupSettings->GetStartMenuShortcut()));
}

void TForm6::actionInstallExecute(TObject* /*Sender*/) {
  // Nothing is checked here. The install run starts from the installing page's timer, not from
  // this handler.
  ShowNextPage(new TForm7(this));
}

TControl* TForm6::DefaultButton() {
  // Install, not Next, is the default button on this page.
  return btnInstall;
}
