/*
 * Tests the TPath, TDirectory and TFile helpers on Windows path text and on files built through
 * the MachineTest fixture. The text cases pin down edge cases such as closing backslashes,
 * drive-relative names and roots. The fixture test checks that folder and file existence checks
 * tell a folder from a file.
 */
#include "system/IOUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/MachineTest.h"
#include "winapi/DriveMap.h"

namespace {

// Only the last extension goes; a closing backslash leaves no file name, so the result is empty.
TEST(TPath, FileNameWithoutExtension) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"C:\\dir\\report.txt", "report"},
      {"C:\\dir\\archive.tar.gz", "archive.tar"},
      {"C:\\dir.d\\file", "file"},
      {"report", "report"},
      {"C:\\dir\\", ""},
      {"C:name.ext", "name"},
  };
  for (const auto& [path, result] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(TPath::GetFileNameWithoutExtension(path), UnicodeString(result));
  }
}

// A drive or rooted path keeps its root backslash, a UNC path stops at the share, and a closing
// backslash removes only itself.
TEST(TPath, DirectoryNameKeepsTheRootsBackslash) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"C:\\a\\b.txt", "C:\\a"},
      {"C:\\b.txt", "C:\\"},
      {"b.txt", ""},
      {"\\b.txt", "\\"},
      {"\\\\server\\share\\x", "\\\\server\\share"},
      {"C:\\a\\b\\", "C:\\a\\b"},
  };
  for (const auto& [path, result] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(TPath::GetDirectoryName(path), UnicodeString(result));
  }
}

// A closing backslash is ignored before the parent is taken, and a top-level folder's parent keeps
// the drive's backslash.
TEST(TDirectory, ParentIgnoresAClosingBackslash) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"C:\\Program Files\\Kelvory", "C:\\Program Files"},
      {"C:\\Program Files\\Kelvory\\", "C:\\Program Files"},
      {"C:\\Kelvory", "C:\\"},
  };
  for (const auto& [path, result] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(TDirectory::GetParent(path), UnicodeString(result));
  }
}

class IOUtilsFiles : public MachineTest {};

// Each check must reject the other kind of entry, and a missing file gives false.
TEST_F(IOUtilsFiles, ExistsTellsFilesFromFolders) {
  std::filesystem::create_directories(*HostPathOf(u"C:\\app"));
  std::ofstream(*HostPathOf(u"C:\\app\\app.exe")) << "x";
  EXPECT_TRUE(TDirectory::Exists("C:\\app"));
  EXPECT_FALSE(TDirectory::Exists("C:\\app\\app.exe"));
  EXPECT_TRUE(TFile::Exists("C:\\app\\app.exe"));
  EXPECT_FALSE(TFile::Exists("C:\\app"));
  EXPECT_FALSE(TFile::Exists("C:\\app\\other.exe"));
}

}  // namespace
