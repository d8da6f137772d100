#include "fmx/TDialogServiceSync.h"

#include <QFileDialog>
#include <QMessageBox>

#include "fmx/TApplication.h"
#include "fmx/private/FmxPrivate.h"
#include "winapi/DriveMap.h"

void TDialogServiceSync::ShowMessage(const UnicodeString& message) {
  EnsureQtApplication();
  QMessageBox box(QMessageBox::NoIcon, ToQString(Application->Title()), ToQString(message), QMessageBox::Ok);
  box.exec();
}

bool SelectDirectory(const UnicodeString& caption, const UnicodeString& root, UnicodeString& directory) {
  EnsureQtApplication();
  QString start;
  if (auto host = HostPathOf(root.View())) start = QString::fromStdString(host->string());
  QString chosen = QFileDialog::getExistingDirectory(
      nullptr, ToQString(caption), start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chosen.isEmpty()) return false;
  directory = UnicodeString(WindowsPathOf(std::filesystem::path(chosen.toStdString())));
  return true;
}
