// The uninstaller that the setup program installs as uninstall.exe. It reads the uninstall record beside
// itself, asks before removing anything, and logs every removal on standard output.

#include <iostream>

#include "fmx/FrameworkStart.h"
#include "fmx/TApplication.h"
#include "fmx/TImageList.h"
#include "system/Exception.h"
#include "system/SysUtilsFiles.h"
#include "system/TResourceStream.h"
#include "system/TStrings.h"
#include "uninstaller/TLeftBox.h"
#include "uninstaller/TUninstaller.h"
#include "util/TMessageDialog.h"
#include "winapi/DriveMap.h"
#include "winapi/Resources.h"
#include "winapi/RootMachine.h"

namespace {

// Shows a modal dialog with only an OK button and frees it once it has closed. The refusals and
// failures below all report through it.
void ShowMessage(const UnicodeString& Title, const UnicodeString& Text) {
  TMessageDialog* dialog = new TMessageDialog();
  dialog->ShowOk(Title, Text);
  delete dialog;
}

// With root's rights: why the uninstaller must not act, its own folder asked first (a machine it lies
// outside of is not made for it); empty when it may.
UnicodeString Unprotected() {
  // The program folder is checked first, so when both folders are unprotected only its problem is
  // reported.
  if (const UnicodeString problem = ProgramFolderProblem(); !problem.IsEmpty())
    return "The uninstaller's folder " + UnicodeString(ProgramFolder().string()) +
           " is not protected: " + problem + ". Nothing has been removed.";
  if (const UnicodeString problem = MachineFolderProblem(); !problem.IsEmpty())
    return "The machine folder " + UnicodeString(SetupRoot().string()) + " is not protected: " + problem +
           ". Nothing has been removed.";
  return UnicodeString();
}

}  // namespace

int main(int argc, char** argv) {
  StartFramework(argc, argv);
  // A refusal goes to standard output and to a dialog, and ends with -1 before the application is
  // initialized or any record is read.
  if (const UnicodeString refusal = Unprotected(); !refusal.IsEmpty()) {
    std::cout << refusal.ToUtf8() << std::endl;
    ShowMessage(TUninstaller::ProductName() + " uninstaller", refusal);
    return -1;
  }
  Application->Initialize();
  TUninstaller uninstaller(ParamStr(0),
                           [](const UnicodeString& Line) { std::cout << Line.ToUtf8() << std::endl; });

  TStringList* record = new TStringList();
  // 0 means the record can be used. UnprotectedRecord keeps its own message, and any other failure
  // is reported as UnreadableRecord.
  int result = uninstaller.LoadRecord(record);
  if (result == 0) {
    TImageList* pictures = new TImageList(nullptr);
    // The confirmation picture comes from the executable's own resources. The stream is freed once
    // it has been added, and the image list after Run.
    TResourceStream* picture = new TResourceStream(HInstance, "PICTURE_UNINSTALL", RT_RCDATA);
    pictures->AddFromStream(picture);
    delete picture;
    // Run gets a callback that asks the user. It answers true only when ConfirmUninstall returns
    // 0, and any other answer counts as no.
    result = uninstaller.Run(record, [pictures](const UnicodeString& SoftwareName) {
      TMessageDialog* dialog = new TMessageDialog();
      const bool yes = dialog->ConfirmUninstall(SoftwareName, pictures, 0) == 0;
      delete dialog;
      return yes;
    });
    delete pictures;
  } else if (result != TUninstaller::UnprotectedRecord) {
    result = TUninstaller::UnreadableRecord;
  }
  delete record;

  const UnicodeString name = TUninstaller::ProductName();
  // Each refusal and Incomplete get their own dialog, while Done, Declined and any other result
  // show nothing here.
  if (result == TUninstaller::UnreadableRecord) {
    ShowMessage("Uninstaller", "The uninstall record " + uninstaller.GetRecordPath() +
                                   " cannot be read. Nothing has been removed.");
  } else if (result == TUninstaller::UnprotectedRecord) {
    ShowMessage(name + " uninstaller",
                "The uninstall record " + uninstaller.GetRecordPath() +
                    " is not protected: a user other than the administrator can change "
                    "it or its folder. Nothing has been removed.");
  } else if (result == TUninstaller::OtherProduct) {
    ShowMessage(name + " uninstaller", "The uninstall record " + uninstaller.GetRecordPath() +
                                           " belongs to another product. Nothing has been removed.");
  } else if (result == TUninstaller::Incomplete) {
    // The exit code alone would leave the user believing the product is gone.
    TLeftBox* box = new TLeftBox();
    box->Show(name + " uninstaller",
              name + " could not be removed completely. The uninstaller's output lists what was left.",
              uninstaller.GetLeft());
    delete box;
  }
  // Declining counts as success, so both Done and Declined exit with 0 and every other result
  // exits with -1.
  return result == TUninstaller::Done || result == TUninstaller::Declined ? 0 : -1;
}
