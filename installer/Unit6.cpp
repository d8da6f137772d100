#include "installer/Unit6.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "crt/crt.h"
#include "fmx/TAction.h"
#include "fmx/TApplication.h"
#include "fmx/TClassBuilder.h"
#include "installer/SetupSettings.h"
#include "installer/Unit7.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "pack/tzkprogressbar_class.h"
#include "pack/tzktimer_class.h"
#include "system/SysUtils.h"
#include "system/SysUtilsFiles.h"
#include "system/TMemoryStream.h"
#include "system/TStrings.h"
#include "util/RecordKey.h"
#include "util/TMessageDialog.h"
#include "util/UninstallRecord.h"
#include "util/XorStrings.h"

namespace {

void SaveRecord(TStringList* lines, const UnicodeString& path) {
  std::unique_ptr<TMemoryStream> stream(XorStringsToStream(lines, RecordKey));
  stream->SaveToFile(path);
}

// The platform's exceptions carry their text as UTF-8 in what().
UnicodeString MessageOf(const std::exception& e) {
  return UnicodeString::FromUtf8(e.what());
}

}  // namespace

TForm7::TForm7(TComponent* AOwner) : TWizardPage(AOwner) {
  StaticClassInfo();
  LoadFormResource();
}

const TClassInfo& TForm7::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TForm7, TWizardPage>("TForm7");
    c.Field("zkPanel1", &TForm7::zkPanel1);
    c.Field("LabelInstalling", &TForm7::LabelInstalling);
    c.Field("LabelPleaseWait", &TForm7::LabelPleaseWait);
    c.Field("zkPanel2", &TForm7::zkPanel2);
    c.Field("LabelProgress", &TForm7::LabelProgress);
    c.Field("pBar", &TForm7::pBar);
    c.Field("MemoLog", &TForm7::MemoLog);
    c.Field("btnNext", &TForm7::btnNext);
    c.Field("pTimer", &TForm7::pTimer);
    c.Field("zkActionList1", &TForm7::zkActionList1);
    c.Field("actionNext", &TForm7::actionNext);
    c.Method("FormCreate", &TForm7::FormCreate);
    c.Method("actionNextExecute", &TForm7::actionNextExecute);
    c.Method("pTimerTimer", &TForm7::pTimerTimer);
    return c.Info();
  }();
  return info;
}

TControl* TForm7::DefaultButton() {
  return btnNext;
}

void TForm7::FormCreate(TObject* /*Sender*/) {
  MemoLog->Lines()->Clear();
  SetPageCaption(TCaptionRule::Setup);
  LabelPleaseWait->SetText("Please wait while " + SetupSettings->GetSoftwareName() +
                           " is being installed on this computer.");
  LabelProgress->SetText(FloatToStr(0));
  // Next during the run would open the finish page inside the run and skip the record files, so it
  // waits for the run to succeed.
  actionNext->SetEnabled(false);
}

void TForm7::actionNextExecute(TObject* /*Sender*/) {
  ShowNextPage(new TForm8(this));
}

void TForm7::pTimerTimer(TObject* /*Sender*/) {
  if (pStarted) return;
  pStarted = true;
  pTimer->SetEnabled(false);
  try {
    RunInstallation();
  } catch (const std::exception& e) {
    // An error before the first item (the run turns those of the items and the records into a failed
    // run itself) still ends the run as a failure: the finish page must never follow it.
    MemoLog->Lines()->Add(MessageOf(e));
    MemoLog->Lines()->Add("This process ends with errors");
    Fail(MessageOf(e));
  }
}

int TForm7::RunInstallation() {
  TSetupSettings* settings = SetupSettings;
  const UnicodeString folder = settings->GetInstallDirectory();
  if (!DirectoryExists(folder) && !CreateDir(folder)) {
    const UnicodeString text = "Error creating directory " + folder;
    MemoLog->Lines()->Add(text);
    Fail(text);
  }

  const UnicodeString name = settings->GetSoftwareName();
  const bool allUsers = settings->GetInstallForAllUsers();
  const UnicodeString exePath = folder + "\\" + settings->GetExeFileName();
  const UnicodeString uninstallerPath = folder + "\\" + settings->GetUninstallerFileName();

  if (settings->GetDesktopShortcut()) {
    const UnicodeString desktop = allUsers ? settings->GetCommonDesktopDir() : settings->GetUserDesktopDir();
    settings->AddShortcut(desktop + "\\" + settings->GetShortcutFileName(), exePath, name, exePath, 0,
                          folder);
  }
  if (settings->GetStartMenuShortcut()) {
    const UnicodeString programs =
        allUsers ? settings->GetCommonProgramsDir() : settings->GetUserProgramsDir();
    settings->AddShortcut(programs + "\\" + settings->GetShortcutFileName(), exePath, name, exePath, 0,
                          folder);
    settings->AddShortcut(programs + "\\" + settings->GetUninstallShortcutFileName(), uninstallerPath, name,
                          uninstallerPath, 0, folder);
  }

  TInstallItemList* items = settings->GetInstallItems();
  const int count = items->Count();
  // The manifest alone has five items; a shorter list gets a bar that is full after its one item.
  const int last = std::max(count - 1, 0);
  pBar->SetMin(0);
  pBar->SetMax(last);
  pBar->SetValue(0);
  UnicodeString failingKind;

  auto uninstallLines = std::make_unique<TStringList>();
  UninstallRecord::AddFirstLines(uninstallLines.get(), name, settings->GetSoftwareVersion(), allUsers,
                                 folder);

  // A platform error (a full disk, a payload that cannot be read) fails the run like an item that
  // returns -1: the records still say what was done, and the process ends with -1, never at the finish
  // page. Its text goes to the log, since the message box names only the failing kind.
  bool failed = false;
  for (int i = 0; i < count; ++i) {
    const UnicodeString kind = items->GetText(i);
    int result = -1;
    try {
      result = settings->ProcessItem(kind, items->GetObject(i), MemoLog, uninstallLines.get());
    } catch (const std::exception& e) {
      MemoLog->Lines()->Add(MessageOf(e));
    }
    if (result == -1) {
      failingKind = kind;
      failed = true;
      break;
    }
    pBar->SetValue(static_cast<float>(i));
    const int percent = last > 0 ? (i * 100) / last : 100;
    LabelProgress->SetText(IntToStr(percent) + "% progress");
    Application->ProcessMessages();
    Sleep(static_cast<unsigned long>(settings->GetItemDelayMs()));
  }

  // Each record is tried even when the other could not be written; a record that fails after every item
  // succeeded has no kind to name, so the box shows the platform's text.
  UnicodeString recordError;
  auto save = [&](TStringList* lines, const UnicodeString& path) {
    try {
      SaveRecord(lines, path);
    } catch (const std::exception& e) {
      MemoLog->Lines()->Add(MessageOf(e));
      if (recordError.IsEmpty()) recordError = MessageOf(e);
      failed = true;
    }
  };
  UninstallRecord::AddLastLines(uninstallLines.get(), settings->GetDataFileName(), allUsers,
                                settings->GetRegKeyHome(), folder);
  save(uninstallLines.get(), folder + "\\" + settings->GetUninstallDataFileName());

  auto installLines = std::make_unique<TStringList>();
  UninstallRecord::AddProductLines(installLines.get(), uninstallLines.get());
  save(installLines.get(), folder + "\\" + settings->GetDataFileName());

  if (failed) {
    MemoLog->Lines()->Add("This process ends with errors");
    Fail(failingKind.IsEmpty() ? recordError
                               : "Code:" + failingKind + ", error run installer for install " + name);
  }
  MemoLog->Lines()->Add("This process has been successfully completed");
  settings->SetLaunch(true, folder, exePath);
  actionNext->SetEnabled(true);
  btnNext->SetFocus();
  return 0;
}

void TForm7::Fail(const UnicodeString& text) {
  auto dialog = std::make_unique<TMessageDialog>();
  dialog->ShowOk(SetupSettings->GetSoftwareName(), text);
  dialog.reset();
  crt::exit(-1);
}
