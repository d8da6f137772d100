/*
 * Checks the blocking calls ShowMessage and SelectDirectory against a private emulated machine
 * rooted in a fresh folder. Each test arms AnswerNextDialog before the blocking call, and the
 * answer runs inside the dialog's modal loop. It reads what the dialog shows, then types a path,
 * picks a tree node, clicks a drive or rejects, so the call returns and its result can be checked.
 * FolderPicker guards each answer: a dialog of any other class fails the test and is rejected so
 * nothing hangs. HostText turns host paths into QStrings for comparison with the file-system
 * model.
 */
#include <gtest/gtest.h>

#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "GuiHelpers.h"
#include "fmx/TApplication.h"
#include "fmx/TDialogServiceSync.h"
#include "fmx/private/TFolderDialog.h"
#include "support/GuiTest.h"
#include "support/TempMachine.h"
#include "winapi/DriveMap.h"

namespace fs = std::filesystem;

namespace {

// A private emulated machine: SETUP_ROOT points to a fresh folder for the test.
class DialogServiceTest : public GuiTest {
 protected:
  // Declared before root_ so that it is constructed first and Root can be read from it.
  TempMachine machine_;
  const fs::path root_ = machine_.Root();
};

QString HostText(const fs::path& path) {
  // QString::fromStdString reads the narrow host path as UTF-8.
  return QString::fromStdString(path.string());
}

// The dialog shown as the machine's folder picker; any other dialog fails the test and is closed.
TFolderDialog* FolderPicker(QDialog* shown) {
  auto* picker = dynamic_cast<TFolderDialog*>(shown);
  if (picker == nullptr) {
    ADD_FAILURE() << "the folder picker is a " << shown->metaObject()->className();
    // Rejected so the blocking call still returns; null goes back, and every caller checks for it.
    shown->reject();
  }
  return picker;
}

}  // namespace

TEST_F(DialogServiceTest, ShowMessageReturnsOnceTheBoxIsClosed) {
  Application->SetTitle("Kelvory Setup");
  QString text, title;
  bool open = false;
  AnswerNextDialog<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    open = box->isVisible();
    box->button(QMessageBox::Ok)->click();
  });
  TDialogServiceSync::ShowMessage("Could not open the link:\nmailto:ana@example.org");
  Application->SetTitle("");
  EXPECT_TRUE(open);
  EXPECT_EQ(text, "Could not open the link:\nmailto:ana@example.org");
  EXPECT_EQ(title, "Kelvory Setup");
}

// The picker shows the machine the program sees: its drives in the side bar, Windows paths in its folder
// line; what the user picks reaches the caller in Windows form.
TEST_F(DialogServiceTest, SelectDirectoryShowsTheMachinesDrivesAndWindowsPaths) {
  fs::create_directories(root_ / "drive_c" / "Program Files" / "Kelvory Tools");
  fs::create_directories(root_ / "elsewhere" / "Mis programas");
  const std::u16string hostRoot = UnicodeString::FromUtf8(root_.string()).ToU16();
  // A folder outside drive_c is reached through Z: with the whole host path, e.g. a root of /tmp/m
  // gives Z:\tmp\m\elsewhere\Mis programas once the loop below turns slashes into backslashes.
  std::u16string elsewhere = u"Z:" + hostRoot + u"\\elsewhere\\Mis programas";
  for (char16_t& ch : elsewhere)
    if (ch == u'/') ch = u'\\';
  struct Case {
    const char* typed;  // null: picked in the tree
    fs::path picked;
    std::u16string expected;
  } cases[] = {
      {"C:\\Program Files\\Kelvory Tools", {}, u"C:\\Program Files\\Kelvory Tools"},
      {"C:\\Program Files\\", {}, u"C:\\Program Files"},
      {nullptr, root_ / "drive_c" / "Program Files" / "Kelvory Tools", u"C:\\Program Files\\Kelvory Tools"},
      {nullptr, root_ / "elsewhere" / "Mis programas", elsewhere},
      {nullptr, root_ / "drive_c", u"C:\\"},
  };
  // Typed cases show that a trailing backslash is dropped; picked cases map host folders back to
  // Windows form, and a drive root keeps its backslash, as in C:\.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : c.picked.string());
    QString startLine, title, current;
    std::vector<std::pair<QString, QString>> drives;
    // Everything the dialog shows is read before the answer changes the folder line or the tree.
    AnswerNextDialog<QDialog>([&](QDialog* shown) {
      auto* dialog = FolderPicker(shown);
      if (dialog == nullptr) return;
      title = dialog->windowTitle();
      startLine = dialog->FolderLine()->text();
      auto* model = static_cast<QFileSystemModel*>(dialog->Tree()->model());
      current = model->filePath(dialog->Tree()->currentIndex());
      for (int i = 0; i < dialog->Drives()->count(); ++i)
        drives.emplace_back(dialog->Drives()->item(i)->text(),
                            dialog->Drives()->item(i)->data(Qt::UserRole).toString());
      if (c.typed != nullptr) {
        dialog->FolderLine()->setText(c.typed);
      } else {
        // The tree is driven by host paths, so the pick is found through the model by the host
        // form of the folder.
        dialog->Tree()->setCurrentIndex(model->index(HostText(c.picked)));
      }
      dialog->accept();
      // Not taken: close it, so the call returns and the expectations below tell.
      if (dialog->isVisible()) dialog->reject();
    });
    UnicodeString folder = "unchanged";
    EXPECT_TRUE(SelectDirectory("Browse for folder", "C:\\Program Files", folder));
    EXPECT_EQ(title, "Browse for folder");
    EXPECT_EQ(startLine, "C:\\Program Files");
    // The Windows start folder C:\Program Files is shown in the line, and the tree's current item
    // is its host folder under drive_c.
    EXPECT_EQ(current, HostText(root_ / "drive_c" / "Program Files"));
    // The side bar must list exactly C:, kept as drive_c's host path, and Z:, kept as the host
    // root, with each host path in the item's UserRole data.
    EXPECT_EQ(drives,
              (std::vector<std::pair<QString, QString>>{{"C:", HostText(root_ / "drive_c")}, {"Z:", "/"}}));
    EXPECT_EQ(folder.ToU16(), c.expected);
  }
}

TEST_F(DialogServiceTest, ADriveInTheSideBarShowsItsFoldersAndAMissingStartOpensAbove) {
  std::vector<QString> lines;
  AnswerNextDialog<QDialog>([&](QDialog* shown) {
    auto* dialog = FolderPicker(shown);
    if (dialog == nullptr) return;
    auto* model = static_cast<QFileSystemModel*>(dialog->Tree()->model());
    lines.push_back(dialog->FolderLine()->text());
    // Clicks Z: (row 1) and then C: (row 0) at the centre of each row; after each click, the line
    // shows the drive root in Windows form and the tree root is the drive's host folder.
    for (int row : {1, 0}) {
      QListWidgetItem* drive = dialog->Drives()->item(row);
      QRect place = dialog->Drives()->visualItemRect(drive);
      QTest::mouseClick(dialog->Drives()->viewport(), Qt::LeftButton, {}, place.center());
      lines.push_back(dialog->FolderLine()->text());
      lines.push_back(model->filePath(dialog->Tree()->rootIndex()));
    }
    // A typed folder that does not exist is not taken: the dialog stays.
    dialog->FolderLine()->setText("C:\\No such folder");
    dialog->accept();
    lines.push_back(dialog->isVisible() ? "still open" : "closed");
    dialog->reject();
  });
  UnicodeString folder = "C:\\Program Files\\Kelvory";
  // The answer ends with reject, so the call returns false and the folder passed in stays as it
  // was.
  EXPECT_FALSE(SelectDirectory("Browse for folder", "C:\\Program Files\\Kelvory", folder));
  EXPECT_EQ(folder, "C:\\Program Files\\Kelvory");
  EXPECT_EQ(lines, (std::vector<QString>{"C:\\Program Files", "Z:\\", "/", "C:\\",
                                         HostText(root_ / "drive_c"), "still open"}));
}

TEST_F(DialogServiceTest, CancelledSelectDirectoryAnswersFalseAndKeepsTheFolder) {
  // Starts at an existing folder, at an unmapped drive, and at an empty path; only the first
  // starts with C, and the other two must open at C:\.
  for (const char* startFolder : {"C:\\Program Files", "Q:\\not mapped", ""}) {
    bool shown = false;
    QString line;
    AnswerNextDialog<QDialog>([&](QDialog* dialog) {
      shown = true;
      if (TFolderDialog* picker = FolderPicker(dialog)) {
        line = picker->FolderLine()->text();
        picker->reject();
      }
    });
    UnicodeString folder = "C:\\Program Files\\Kelvory";
    EXPECT_FALSE(SelectDirectory("Browse for folder", startFolder, folder)) << startFolder;
    EXPECT_TRUE(shown);
    EXPECT_EQ(line, *startFolder == 'C' ? "C:\\Program Files" : "C:\\")
        << "a folder that is not there opens C:";
    EXPECT_EQ(folder, "C:\\Program Files\\Kelvory");
  }
}
