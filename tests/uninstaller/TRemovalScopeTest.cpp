#include <gtest/gtest.h>

#include "uninstaller/TRemovalScope.h"

TEST(RemovalScope, AdmitsOnlyEntriesDirectlyInsideItsFolder) {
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
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(scope.HoldsEntry(c.path), c.held);
  }
}

TEST(RemovalScope, RecognisesItsOwnFolderInAnySpelling) {
  const TRemovalScope scope("C:\\Users\\ana\\AppData\\Local\\Kelvory");
  EXPECT_TRUE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local\\Kelvory"));
  EXPECT_TRUE(scope.IsFolder("c:/users/ana/appdata/local/kelvory/"));
  EXPECT_TRUE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local\\Other\\..\\Kelvory"));
  EXPECT_FALSE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local"));
  EXPECT_FALSE(scope.IsFolder("C:\\Users\\ana\\AppData\\Local\\Kelvory\\kelvory.ini"));
  EXPECT_FALSE(scope.IsFolder("C:\\"));
}

TEST(RemovalScope, AFolderWithoutADriveAdmitsNothing) {
  // What an unset variable gives: "\Desktop" from an empty PUBLIC.
  const TRemovalScope scope("\\Desktop");
  EXPECT_FALSE(scope.HoldsEntry("\\Desktop\\Kelvory.lnk"));
  EXPECT_FALSE(scope.HoldsEntry("C:\\Desktop\\Kelvory.lnk"));
  EXPECT_FALSE(scope.IsFolder("\\Desktop"));
  EXPECT_FALSE(TRemovalScope("").HoldsEntry("C:\\x"));
}
