#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/MachineTest.h"
#include "system/SysUtilsFiles.h"
#include "uninstaller/TRemovalScope.h"

namespace fs = std::filesystem;

namespace {

// A scope is checked on a machine whose folders exist: a path is held or not by where the file functions
// find what it names.
class RemovalScopeTest : public MachineTest {
 protected:
  fs::path C() const { return root_ / "drive_c"; }
};

}  // namespace

TEST_F(RemovalScopeTest, AdmitsOnlyEntriesDirectlyInsideItsFolder) {
  fs::create_directories(C() / "Program Files" / "Kelvory" / "sub");
  fs::create_directories(C() / "Program Files" / "Other");
  std::ofstream(C() / "Program Files" / "Kelvory" / "kelvory.exe") << "x";
  const TRemovalScope scope("C:\\Program Files\\Kelvory");
  struct Case {
    const char* path;
    bool held;
  } cases[] = {
      {"C:\\Program Files\\Kelvory\\kelvory.exe", true},
      {"c:\\program files\\KELVORY\\Kelvory.EXE", true},
      {"C:/Program Files/Kelvory/kelvory.exe", true},
      {"C:\\Program Files\\Kelvory\\\\.\\kelvory.exe", true},
      {"C:\\Program Files\\Kelvory\\sub\\..\\kelvory.exe", true},
      // ".." never climbs above the drive, so this is the folder's own file again.
      {"C:\\..\\..\\Program Files\\Kelvory\\kelvory.exe", true},
      // Not there yet: where a file of that name would be.
      {"C:\\Program Files\\Kelvory\\later.txt", true},
      {"C:\\Program Files\\Kelvory\\..\\Other\\kelvory.exe", false},
      {"C:\\Program Files\\Kelvory\\..\\kelvory.exe", false},
      {"C:\\Program Files\\Kelvory", false},
      {"C:\\Program Files\\Kelvory\\", false},
      {"C:\\Program Files\\Kelvory\\sub\\kelvory.exe", false},
      {"C:\\Program Files\\Kelvory2\\kelvory.exe", false},
      {"C:\\Windows\\win.ini", false},
      {"D:\\Program Files\\Kelvory\\kelvory.exe", false},
      {"\\Program Files\\Kelvory\\kelvory.exe", false},
      {"Program Files\\Kelvory\\kelvory.exe", false},
      {"kelvory.exe", false},
      {"\\\\server\\share\\Kelvory\\kelvory.exe", false},
      {"\\\\?\\C:\\Program Files\\Kelvory\\kelvory.exe", false},
      {"C:kelvory.exe", false},
      {"C:\\Program Files\\Kelvory\\kel|vory.exe", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(scope.HoldsEntry(c.path), c.held);
  }
}

TEST_F(RemovalScopeTest, RecognisesItsOwnFolderInAnySpelling) {
  fs::create_directories(C() / "Users" / "ana" / "AppData" / "Local" / "Kelvory");
  fs::create_directories(C() / "Users" / "ana" / "AppData" / "Local" / "Other");
  const TRemovalScope scope("C:\\Users\\ana\\AppData\\Local\\Kelvory");
  EXPECT_TRUE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local\\Kelvory"));
  EXPECT_TRUE(scope.IsFolder("c:/users/ana/appdata/local/kelvory/"));
  EXPECT_TRUE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local\\Other\\..\\Kelvory"));
  EXPECT_FALSE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local"));
  EXPECT_FALSE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local\\Other"));
  EXPECT_FALSE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local\\Kelvory\\kelvory.ini"));
  EXPECT_FALSE(scope.IsFolder("C:\\"));
}

TEST_F(RemovalScopeTest, AFolderWithoutADriveAdmitsNothing) {
  // What an unset variable gives: "\Desktop" from an empty PUBLIC.
  const TRemovalScope scope("\\Desktop");
  EXPECT_FALSE(scope.HoldsEntry("\\Desktop\\Kelvory.lnk"));
  EXPECT_FALSE(scope.HoldsEntry("C:\\Desktop\\Kelvory.lnk"));
  EXPECT_FALSE(scope.IsFolder("\\Desktop"));
  EXPECT_FALSE(TRemovalScope("").HoldsEntry("C:\\x"));
  // A drive's root is no folder the installer writes to.
  EXPECT_FALSE(TRemovalScope("C:\\").HoldsEntry("C:\\x"));
}

// The host tells letter case apart, so two folders may differ only by it. Whatever spelling a path has,
// the scope holds it exactly when the file that DeleteFile removes for it lies in the scope's folder:
// each case removes the file for real and looks which one went.
TEST_F(RemovalScopeTest, HoldsAPathExactlyWhenItsRemovalActsInTheFolder) {
  const fs::path apps = C() / "Apps";
  // Folders that differ only in case, ASCII and not (Kälvory, KÄLVORY); a link to one of them, and a link
  // inside it to its sibling.
  const std::vector<std::string> files = {"Kelvory/keep.txt", "KELVORY/keep.txt", "K\xc3\xa4lvory/keep.txt",
                                          "K\xc3\x84LVORY/keep.txt"};
  auto layOut = [&] {
    fs::remove_all(apps);
    for (const std::string& file : files) {
      fs::create_directories((apps / file).parent_path());
      std::ofstream(apps / file) << file;
    }
    fs::create_directory_symlink("Kelvory", apps / "Alias");
    fs::create_directory_symlink("../KELVORY", apps / "Kelvory" / "out");
  };
  // What went: the entries of the layout that are missing now.
  auto removed = [&] {
    std::vector<std::string> gone;
    for (const std::string& file : files)
      if (!fs::exists(apps / file)) gone.push_back(file);
    if (!fs::is_symlink(apps / "Kelvory" / "out")) gone.push_back("Kelvory/out");
    return gone;
  };
  layOut();
  const std::string viaZ = "Z:" + (apps / "Kelvory" / "keep.txt").string();

  struct Case {
    const char* scope;
    std::string path;
    const char* acted;  // below C:\Apps
    bool held;
  } cases[] = {
      {"C:\\Apps\\Kelvory", "C:\\Apps\\Kelvory\\keep.txt", "Kelvory/keep.txt", true},
      {"C:\\Apps\\Kelvory", "C:\\Apps\\Kelvory\\KEEP.TXT", "Kelvory/keep.txt", true},
      {"C:\\Apps\\Kelvory", "C:\\Apps\\KELVORY\\keep.txt", "KELVORY/keep.txt", false},
      // A spelling of neither folder finds one of them, and the scope goes by that one.
      {"C:\\Apps\\Kelvory", "C:\\apps\\kelvory\\keep.txt", "KELVORY/keep.txt", false},
      {"C:\\Apps\\KELVORY", "C:\\Apps\\Kelvory\\keep.txt", "Kelvory/keep.txt", false},
      {"C:\\APPS\\kelvory", "C:\\Apps\\KELVORY\\keep.txt", "KELVORY/keep.txt", true},
      {"C:\\Apps\\K\xc3\xa4lvory", "C:\\Apps\\K\xc3\xa4lvory\\KEEP.txt", "K\xc3\xa4lvory/keep.txt", true},
      {"C:\\Apps\\K\xc3\xa4lvory", "C:\\Apps\\K\xc3\x84LVORY\\keep.txt", "K\xc3\x84LVORY/keep.txt", false},
      {"C:\\Apps\\K\xc3\xa4lvory", "C:\\Apps\\k\xc3\x84lvory\\keep.txt", "K\xc3\x84LVORY/keep.txt", false},
      {"C:\\Apps\\K\xc3\x84LVORY", "C:\\Apps\\k\xc3\xa4lvory\\keep.txt", "K\xc3\x84LVORY/keep.txt", true},
      // The same file named through a link, or through the drive that maps the whole host.
      {"C:\\Apps\\Kelvory", "C:\\Apps\\Alias\\keep.txt", "Kelvory/keep.txt", true},
      {"C:\\Apps\\alias", "C:\\Apps\\Kelvory\\keep.txt", "Kelvory/keep.txt", true},
      {"C:\\Apps\\Kelvory", viaZ, "Kelvory/keep.txt", true},
      // A link is removed itself, never what it leads to; through it the removal acts elsewhere.
      {"C:\\Apps\\Kelvory", "C:\\Apps\\Kelvory\\out", "Kelvory/out", true},
      {"C:\\Apps\\Kelvory", "C:\\Apps\\Kelvory\\out\\keep.txt", "KELVORY/keep.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scope) + " holding " + c.path);
    layOut();
    const TRemovalScope scope(UnicodeString::FromUtf8(c.scope));
    const UnicodeString path = UnicodeString::FromUtf8(c.path);
    EXPECT_EQ(scope.HoldsEntry(path), c.held);
    ASSERT_TRUE(DeleteFile(path));
    EXPECT_EQ(removed(), std::vector<std::string>{c.acted});
  }
}
