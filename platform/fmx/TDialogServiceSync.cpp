/*
 * Both functions make sure the Qt application exists and then run a modal dialog with exec,
 * returning only after it is closed.
 */
#include "fmx/TDialogServiceSync.h"

#include <QMessageBox>

#include "fmx/TApplication.h"
#include "fmx/private/FmxPrivate.h"
#include "fmx/private/TFolderDialog.h"

void TDialogServiceSync::ShowMessage(const UnicodeString& message) {
  EnsureQtApplication();
  // The box has the application title, no icon and only an OK button.
  QMessageBox box(QMessageBox::NoIcon, ToQString(Application->Title()), ToQString(message), QMessageBox::Ok);
  box.exec();
}

bool SelectDirectory(const UnicodeString& caption, const UnicodeString& root, UnicodeString& directory) {
  EnsureQtApplication();
  TFolderDialog dialog(caption, root);
  // On cancel directory keeps the value it had.
  if (dialog.exec() != QDialog::Accepted) return false;
  directory = dialog.Folder();
  return true;
}
