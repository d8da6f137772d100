/*
 * Checks the settings object that carries the installer's choices between pages. The tests cover
 * its product constants and defaults, the folders it derives from environment variables when it is
 * built, the ordered install manifest, the shortcut records it appends, and its setters. Each test
 * builds its own TSetupSettings, or two through the factory. Objects affect each other only
 * through the environment table, which the fixture gives fresh to every test.
 */
#include "installer/SetupSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/MachineTest.h"
#include "winapi/Environment.h"

namespace {

// Each test gets a machine of its own in a temporary folder and a fresh environment table.
class Settings : public MachineTest {
 protected:
  // A fatal assertion in a void helper returns only from the helper, so the calling test goes on
  // after a failed set; a null value removes the variable.
  static void Set(const char16_t* name, const char16_t* value) {
    ASSERT_TRUE(SetEnvironmentVariableW(name, value));
  }
};

TEST_F(Settings, FreshObjectHoldsTheProductConstantsAndDefaults) {
  TSetupSettings s;
  EXPECT_EQ(s.GetSoftwareName(), "Kelvory");
  EXPECT_EQ(s.GetSoftwareVersion(), "1.0");
  EXPECT_EQ(s.GetExeFileName(), "kelvory.exe");
  EXPECT_EQ(s.GetChmFileName(), "kelvory.chm");
  EXPECT_EQ(s.GetIniFileName(), "kelvory.ini");
  EXPECT_EQ(s.GetUninstallerFileName(), "uninstall.exe");
  EXPECT_EQ(s.GetDataFileName(), "kelvory.dat");
  EXPECT_EQ(s.GetUninstallDataFileName(), "uninstall.dat");
  EXPECT_EQ(s.GetShortcutFileName(), "Kelvory.lnk");
  EXPECT_EQ(s.GetUninstallShortcutFileName(), "Uninstall Kelvory.lnk");
  EXPECT_EQ(s.GetRegKeyHome(), "Software\\Kelvory");
  // -1 is the index held before any SetLanguageIndex call; the licence page test treats it the
  // same as index 1.
  EXPECT_EQ(s.GetLanguageIndex(), -1);
  EXPECT_EQ(s.GetItemDelayMs(), 140);
  // The value is compared exactly as a float; the destination page shows it as 35.30 MB.
  EXPECT_EQ(s.GetRequiredSpaceMB(), 35.3f);
  EXPECT_TRUE(s.GetDesktopShortcut());
  EXPECT_TRUE(s.GetStartMenuShortcut());
  EXPECT_FALSE(s.GetInstallForAllUsers());
  EXPECT_FALSE(s.GetLicenseAccepted());
  EXPECT_FALSE(s.GetLaunchReady());
  EXPECT_EQ(s.GetLaunchDirectory(), "");
  EXPECT_EQ(s.GetLaunchFile(), "");
}

TEST_F(Settings, FoldersComeFromTheEnvironmentByPlainConcatenation) {
  Set(u"ProgramFiles", u"C:\\Program Files");
  // The lower-case name still sets the variable the settings read, as the expected common programs
  // folder shows; the next test removes it as ALLUSERSPROFILE.
  Set(u"allusersprofile", u"C:\\ProgramData");
  Set(u"APPDATA", u"C:\\Users\\ana\\AppData\\Roaming");
  // With PUBLIC removed, the common desktop folder is the bare suffix "\\Desktop".
  Set(u"PUBLIC", nullptr);
  // The trailing backslash is kept, so value + "\\Desktop" gives a doubled separator.
  Set(u"USERPROFILE", u"C:\\Users\\ana\\");
  TSetupSettings s;
  EXPECT_EQ(s.GetInstallDirectory(), "C:\\Program Files\\Kelvory");
  EXPECT_EQ(s.GetCommonProgramsDir(), "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs");
  EXPECT_EQ(s.GetUserProgramsDir(),
            "C:\\Users\\ana\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");
  EXPECT_EQ(s.GetCommonDesktopDir(), "\\Desktop");
  EXPECT_EQ(s.GetUserDesktopDir(), "C:\\Users\\ana\\\\Desktop") << "no separator is removed";
}

TEST_F(Settings, UnsetVariablesLeaveTheSuffixesAlone) {
  // Each folder is the variable's value plus a fixed suffix, so once every variable is removed
  // only the suffixes remain.
  for (const char16_t* name : {u"ProgramFiles", u"ALLUSERSPROFILE", u"APPDATA", u"PUBLIC", u"USERPROFILE"}) {
    Set(name, nullptr);
  }
  TSetupSettings s;
  EXPECT_EQ(s.GetInstallDirectory(), "\\Kelvory");
  EXPECT_EQ(s.GetCommonProgramsDir(), "\\Microsoft\\Windows\\Start Menu\\Programs");
  EXPECT_EQ(s.GetUserProgramsDir(), "\\Microsoft\\Windows\\Start Menu\\Programs");
  EXPECT_EQ(s.GetCommonDesktopDir(), "\\Desktop");
  EXPECT_EQ(s.GetUserDesktopDir(), "\\Desktop");
}

// The folders are read once, when the object is built; changing PUBLIC afterwards leaves the
// stored desktop folder as it was.
TEST_F(Settings, FoldersDoNotFollowLaterChangesOfTheEnvironment) {
  Set(u"PUBLIC", u"C:\\Users\\Public");
  TSetupSettings s;
  Set(u"PUBLIC", u"D:\\Elsewhere");
  EXPECT_EQ(s.GetCommonDesktopDir(), "C:\\Users\\Public\\Desktop");
}

TEST_F(Settings, ManifestHoldsTheFiveItemsInOrder) {
  TSetupSettings s;
  TInstallItemList* items = s.GetInstallItems();
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->Count(), 5);
  struct Row {
    const char* kind;
    bool value;
    const char* resource;
    const char* file;
  };
  // Each row gives the entry's kind text, its boolean value, and the resource name and file name
  // of its record; only the uninstaller entry carries false.
  const Row rows[] = {
      {"RESOURCEICON", true, "Icon_1", "kelvory.ico"},    {"RESOURCE", true, "Resource_1", "kelvory.exe"},
      {"RESOURCEINI", true, "Resource_2", "kelvory.ini"}, {"RESOURCE", true, "Resource_3", "kelvory.chm"},
      {"RESOURCE", false, "Resource_4", "uninstall.exe"},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items->GetText(i), rows[i].kind);
    EXPECT_EQ(items->GetValue(i), rows[i].value);
    ASSERT_NE(items->GetObject(i), nullptr);
    // Entry 0 holds an icon record with IconFileName instead of FileName, so it is cast on its
    // own; each static_cast relies on the kind text the loop has just checked.
    if (i == 0) {
      auto* icon = static_cast<TResourceIconItem*>(items->GetObject(i));
      EXPECT_EQ(icon->ResourceName, rows[i].resource);
      EXPECT_EQ(icon->IconFileName, rows[i].file);
    } else {
      auto* resource = static_cast<TResourceItem*>(items->GetObject(i));
      EXPECT_EQ(resource->ResourceName, rows[i].resource);
      EXPECT_EQ(resource->FileName, rows[i].file);
    }
  }
  // Entries 1 and 3 share kind and value, so distinct object pointers show that each entry has its
  // own record rather than a shared one.
  EXPECT_NE(items->GetObject(1), items->GetObject(3)) << "every entry has a record of its own";
}

TEST_F(Settings, AddShortcutAppendsLinkRecordsWithTheArgumentsInOrder) {
  TSetupSettings s;
  // The arguments are, in order: link file, target, description, icon file, icon index and working
  // directory, as the field checks below confirm.
  EXPECT_EQ(s.AddShortcut("C:\\Users\\Public\\Desktop\\Kelvory.lnk",
                          "C:\\Program Files\\Kelvory\\kelvory.exe", "Kelvory 1.0",
                          "C:\\Program Files\\Kelvory\\kelvory.ico", 0, "C:\\Program Files\\Kelvory"),
            0);
  EXPECT_EQ(s.AddShortcut("L2", "T2", "D2", "I2", 3, "W2"), 0);
  TInstallItemList* items = s.GetInstallItems();
  // Two shortcuts added after the five built-in entries give 7, and they sit at indexes 5 and 6 in
  // call order.
  ASSERT_EQ(items->Count(), 7);
  for (int i : {5, 6}) {
    EXPECT_EQ(items->GetText(i), "LNKFILE");
    EXPECT_TRUE(items->GetValue(i));
  }
  auto* first = static_cast<TLnkFileItem*>(items->GetObject(5));
  EXPECT_EQ(first->LinkFile, "C:\\Users\\Public\\Desktop\\Kelvory.lnk");
  EXPECT_EQ(first->TargetFile, "C:\\Program Files\\Kelvory\\kelvory.exe");
  EXPECT_EQ(first->Description, "Kelvory 1.0");
  EXPECT_EQ(first->IconFile, "C:\\Program Files\\Kelvory\\kelvory.ico");
  EXPECT_EQ(first->IconIndex, 0);
  EXPECT_EQ(first->WorkingDirectory, "C:\\Program Files\\Kelvory");
  auto* second = static_cast<TLnkFileItem*>(items->GetObject(6));
  EXPECT_EQ(second->LinkFile, "L2");
  EXPECT_EQ(second->TargetFile, "T2");
  EXPECT_EQ(second->Description, "D2");
  EXPECT_EQ(second->IconFile, "I2");
  EXPECT_EQ(second->IconIndex, 3);
  EXPECT_EQ(second->WorkingDirectory, "W2");
}

TEST_F(Settings, SettersStoreTheLastValueAndReturnZero) {
  TSetupSettings s;
  EXPECT_EQ(s.SetInstallForAllUsers(true), 0);
  EXPECT_EQ(s.SetLanguageIndex(0), 0);
  // Setting the index twice shows that the later value replaces the earlier one.
  EXPECT_EQ(s.SetLanguageIndex(1), 0);
  EXPECT_EQ(s.SetInstallDirectory("Z:\\home\\ana\\apps\\Kelvory"), 0);
  EXPECT_EQ(s.SetDesktopShortcut(false), 0);
  EXPECT_EQ(s.SetStartMenuShortcut(false), 0);
  EXPECT_EQ(s.SetLicenseAccepted(true), 0);
  EXPECT_TRUE(s.GetInstallForAllUsers());
  EXPECT_EQ(s.GetLanguageIndex(), 1);
  EXPECT_EQ(s.GetInstallDirectory(), "Z:\\home\\ana\\apps\\Kelvory");
  EXPECT_FALSE(s.GetDesktopShortcut());
  EXPECT_FALSE(s.GetStartMenuShortcut());
  EXPECT_TRUE(s.GetLicenseAccepted());
  // Setting the flag back to false shows it can be cleared, not only set.
  s.SetInstallForAllUsers(false);
  EXPECT_FALSE(s.GetInstallForAllUsers());

  EXPECT_EQ(s.SetLaunch(true, "C:\\Program Files\\Kelvory", "C:\\Program Files\\Kelvory\\kelvory.exe"), 0);
  EXPECT_TRUE(s.GetLaunchReady());
  EXPECT_EQ(s.GetLaunchDirectory(), "C:\\Program Files\\Kelvory");
  EXPECT_EQ(s.GetLaunchFile(), "C:\\Program Files\\Kelvory\\kelvory.exe");
}

TEST_F(Settings, FactoryBuildsAnObjectOfItsOwn) {
  // Each factory call returns a new object that the caller owns; the unique_ptrs free both.
  std::unique_ptr<TSetupSettings> a(CreateSetupSettings());
  std::unique_ptr<TSetupSettings> b(CreateSetupSettings());
  ASSERT_NE(a, nullptr);
  // Separate item lists, and an index change on a that b does not see, show the two objects share
  // no state.
  EXPECT_NE(a->GetInstallItems(), b->GetInstallItems());
  EXPECT_EQ(a->GetInstallItems()->Count(), 5);
  a->SetLanguageIndex(0);
  EXPECT_EQ(b->GetLanguageIndex(), -1);
}

}  // namespace
