#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "GuiHelpers.h"
#include "fmx/TApplication.h"
#include "fmx/TDialogServiceSync.h"
#include "support/GuiTest.h"
#include "support/TempMachine.h"
#include "winapi/DriveMap.h"

namespace fs = std::filesystem;

namespace {

// A private emulated machine: SETUP_ROOT points to a fresh folder for the test.
class DialogServiceTest : public GuiTest {
 protected:
  TempMachine machine_;
  const fs::path root_ = machine_.Root();
};

QString HostText(const fs::path& path) {
  return QString::fromStdString(path.string());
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

TEST_F(DialogServiceTest, SelectDirectoryStartsAtTheHostFolderAndAnswersInWindowsForm) {
  fs::create_directories(root_ / "drive_c" / "Program Files" / "Kelvory Tools");
  fs::create_directories(root_ / "elsewhere" / "Mis programas");
  struct Case {
    fs::path chosen;
    std::u16string expected;
  };
  const Case cases[] = {
      {root_ / "drive_c" / "Program Files" / "Kelvory Tools", u"C:\\Program Files\\Kelvory Tools"},
      {root_ / "drive_c", u"C:\\"},
      {root_ / "elsewhere" / "Mis programas",
       u"Z:" + UnicodeString::FromUtf8((root_ / "elsewhere").string()).ToU16() + u"\\Mis programas"},
  };
  for (const Case& c : cases) {
    QString start, title;
    AnswerNextDialog<QFileDialog>([&](QFileDialog* dialog) {
      start = dialog->directory().absolutePath();
      title = dialog->windowTitle();
      dialog->setDirectory(HostText(c.chosen));
      static_cast<QDialog*>(dialog)->accept();
    });
    UnicodeString folder = "unchanged";
    EXPECT_TRUE(SelectDirectory("Browse for folder", "C:\\Program Files", folder));
    EXPECT_EQ(start, HostText(root_ / "drive_c" / "Program Files"));
    EXPECT_EQ(title, "Browse for folder");
    std::u16string expected = c.expected;
    for (char16_t& ch : expected)
      if (ch == u'/') ch = u'\\';
    EXPECT_EQ(folder.ToU16(), expected);
  }
}

TEST_F(DialogServiceTest, CancelledSelectDirectoryAnswersFalseAndKeepsTheFolder) {
  for (const char* startFolder : {"C:\\Program Files", "Q:\\not mapped", ""}) {
    bool shown = false;
    AnswerNextDialog<QFileDialog>([&](QFileDialog* dialog) {
      shown = true;
      dialog->reject();
    });
    UnicodeString folder = "C:\\Program Files\\Kelvory";
    EXPECT_FALSE(SelectDirectory("Browse for folder", startFolder, folder)) << startFolder;
    EXPECT_TRUE(shown);
    EXPECT_EQ(folder, "C:\\Program Files\\Kelvory");
  }
}
