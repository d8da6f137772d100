/*
 * Checks the path helpers against tables of inputs: the drive and drive root of local, UNC,
 * relative and empty paths; the extension after the last dot of the last name; the name without
 * its last extension; and a home folder taken from APPDATA. The home folder test runs on a
 * TempMachine of its own, so setting the variable there leaves other tests alone.
 */
#include "util/PathHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempMachine.h"
#include "winapi/Environment.h"

namespace {

TEST(PathHelpers, DriveParts) {
  struct Case {
    const char* path;
    const char* drive;
    const char* root;
  };
  const Case cases[] = {
      {"C:\\dir\\file.txt", "C:", "C:\\"},
      {"\\\\server\\share\\file", "\\\\server\\share", "\\\\server\\share\\"},
      {"dir\\file", "", "\\"},
      {"", "", "\\"},
      {"z:", "z:", "z:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DriveOfPath(c.path), c.drive);
    EXPECT_EQ(DriveRootOfPath(c.path), c.root);
  }
  // The default drive comes back lower case with its backslash, while DriveRootOfPath keeps the
  // case it is given, as "C:" gives "C:\".
  EXPECT_EQ(DefaultDrive(), "c:\\");
}

TEST(PathHelpers, NamesAndExtensions) {
  struct Case {
    const char* path;
    const char* extension;
  };
  const Case cases[] = {
      {"C:\\dir\\archive.tar.gz", "gz"},
      {"C:\\dir.d\\file", ""},
      {"file.", ""},
      {".profile", "profile"},
      {"", ""},
      {"C:file.txt", "txt"},
      {"C:.d", "d"},
      {"a.b\\c:d", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtensionWithoutDot(c.path), c.extension) << c.path;
  EXPECT_EQ(FileNameWithoutExt("C:\\dir\\report.txt"), "report");
  EXPECT_EQ(FileNameWithoutExt("C:\\dir\\archive.tar.gz"), "archive.tar");
}

TEST(PathHelpers, HomeFolderIsTheRoamingApplicationDataFolder) {
  TempMachine machine;
  // The trailing backslash set here must be dropped by GetHomeFolder, as the expected value shows.
  SetEnvironmentVariableW(u"APPDATA", u"C:\\Users\\ana\\AppData\\Roaming\\");
  const UnicodeString home = GetHomeFolder();
  EXPECT_EQ(home, "C:\\Users\\ana\\AppData\\Roaming");
}

}  // namespace
