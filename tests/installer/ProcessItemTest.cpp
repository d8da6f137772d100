/*
 * Tests SetupSettings->ProcessItem on the test machine. Each item kind carries out its step and
 * then adds exactly one "KIND=target" line to the uninstall list and one log line to the memo.
 * Unknown kinds and failed steps return -1 and add no uninstall line, and a resource that is not
 * embedded throws before anything is written. The fixture gives every test a fresh memo and
 * uninstall list, an install directory and that directory's host folder, and Process passes all of
 * them to ProcessItem. The checks then read the emulated machine's files, shortcuts and registry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RunTestMachine.h"
#include "installer/SetupSettings.h"
#include "pack/tzkmemo_class.h"
#include "support/HostFiles.h"
#include "support/MachineFiles.h"
#include "system/Exception.h"
#include "system/TRegistry.h"
#include "system/TStrings.h"
#include "winapi/Environment.h"
#include "winapi/Resources.h"

namespace {

class ProcessItem : public RunTestMachine {
 protected:
  void SetUp() override {
    RunTestMachine::SetUp();
    // The memo is made after the machine is set up and freed in TearDown before the machine is
    // torn down, mirroring that order.
    memo_ = std::make_unique<TzkMemo>(nullptr);
    SetupSettings->SetInstallDirectory("C:\\Program Files\\Kelvory");
    // The RESOURCE and TEXTFILE items write into the install directory, so it has to exist on the
    // host beforehand.
    std::filesystem::create_directories(Host("C:\\Program Files\\Kelvory"));
  }
  void TearDown() override {
    memo_.reset();
    RunTestMachine::TearDown();
  }
  int Process(const char* kind, void* item) {
    return SetupSettings->ProcessItem(kind, item, memo_.get(), &uninstall_);
  }
  void ExpectNoLines() {
    EXPECT_EQ(memo_->Lines()->Count(), 0);
    EXPECT_EQ(uninstall_.Count(), 0);
  }

  std::unique_ptr<TzkMemo> memo_;
  TStringList uninstall_;
};

TEST_F(ProcessItem, EachKindPerformsItsStepThenAddsOneUninstallLineAndOneLogLine) {
  // These folders come from the test machine, so the expected paths are built from them instead of
  // being fixed.
  const std::string local = Utf16ToUtf8(GetEnvironmentValue(u"LOCALAPPDATA"));
  const std::string desktop = SetupSettings->GetUserDesktopDir().ToUtf8();
  TResourceItem exe("Resource_1", "kelvory.exe");
  // A mixed-case resource name must still find RESOURCE_2.
  TResourceItem ini("rEsOuRcE_2", "kelvory.ini");
  TStringList text;
  text.Add("first");
  text.Add("se\xC3\xB1or");
  TTextFileItem textFile;
  textFile.TextLines = &text;
  textFile.FileName = "notes.txt";
  TLnkFileItem link(UnicodeString(desktop + "\\Kelvory test.lnk"), "C:\\Program Files\\Kelvory\\kelvory.exe",
                    "Kelvory", "C:\\Program Files\\Kelvory\\kelvory.exe", 2, "C:\\Program Files\\Kelvory");
  TRegKeyValueItem value{"Software\\Kelvory", "InstallPath", "C:\\Program Files\\Kelvory"};

  const struct {
    const char* kind;
    void* item;
    std::string uninstallLine;
    std::string logLine;
    std::function<void()> check;
  } cases[] = {
      {"RESOURCE", &exe, "RESOURCE=C:\\Program Files\\Kelvory\\kelvory.exe",
       "Saving file:C:\\Program Files\\Kelvory\\kelvory.exe",
       [&] {
         EXPECT_EQ(ReadHostFile(Host("C:\\Program Files\\Kelvory\\kelvory.exe")), Embedded("RESOURCE_1"));
       }},
      {"RESOURCEINI", &ini, "RESOURCEINI=" + local + "\\Kelvory\\kelvory.ini",
       "Saving file:" + local + "\\Kelvory\\kelvory.ini",
       [&] { EXPECT_EQ(ReadHostFile(Host(local + "\\Kelvory\\kelvory.ini")), Embedded("RESOURCE_2")); }},
      {"TEXTFILE", &textFile, "TEXTFILE=C:\\Program Files\\Kelvory\\notes.txt",
       "Saving text file:C:\\Program Files\\Kelvory\\notes.txt",
       [&] {
         // Text files are written as UTF-8 with a byte-order mark, and every line, including the
         // last, ends with CRLF. The two-byte character in the second line is stored unchanged.
         const std::vector<uint8_t> expected = {0xEF, 0xBB, 0xBF, 'f',  'i',  'r', 's', 't',  0x0D,
                                                0x0A, 's',  'e',  0xC3, 0xB1, 'o', 'r', 0x0D, 0x0A};
         EXPECT_EQ(ReadHostFile(Host("C:\\Program Files\\Kelvory\\notes.txt")), expected);
       }},
      {"LNKFILE", &link, "LNKFILE=" + desktop + "\\Kelvory test.lnk",
       "Shortcut created:" + desktop + "\\Kelvory test.lnk",
       [&] {
         auto fields = ReadLinkFields(Host(desktop + "\\Kelvory test.lnk"));
         EXPECT_EQ(fields["Local path"], "C:\\Program Files\\Kelvory\\kelvory.exe");
         EXPECT_EQ(fields["Description"], "Kelvory");
         EXPECT_EQ(fields["Icon location"], "C:\\Program Files\\Kelvory\\kelvory.exe");
         EXPECT_EQ(fields["Icon index"], "2");
         EXPECT_EQ(fields["Working directory"], "C:\\Program Files\\Kelvory");
       }},
      {"REGKEYVALUE", &value, "REGKEYVALUE=meonly;Software\\Kelvory;InstallPath;C:\\Program Files\\Kelvory",
       "Write software config",
       [&] {
         TRegistry reg(KEY_READ);
         reg.RootKey = HKEY_CURRENT_USER;
         ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Kelvory"));
         EXPECT_EQ(reg.ReadString("InstallPath"), "C:\\Program Files\\Kelvory");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Both lists are cleared before each case, so each case has to add exactly one line to each.
    memo_->Lines()->Clear();
    uninstall_.Clear();
    ASSERT_EQ(Process(c.kind, c.item), 0);
    EXPECT_EQ(Lines(&uninstall_), std::vector<std::string>{c.uninstallLine});
    EXPECT_EQ(Lines(memo_->Lines()), std::vector<std::string>{c.logLine});
    // The file or registry check runs only after the line checks, once the step has reported
    // success.
    c.check();
  }
}

TEST_F(ProcessItem, RegistryValueForAllUsersGoesToTheMachineHive) {
  // Writing to HKEY_LOCAL_MACHINE on the test machine needs root, so the test is skipped
  // otherwise.
  if (geteuid() != 0) GTEST_SKIP() << "writing the machine hive needs an elevated (root) process";
  SetupSettings->SetInstallForAllUsers(true);
  TRegKeyValueItem value{"Software\\Kelvory", "Mode", "all"};
  ASSERT_EQ(Process("REGKEYVALUE", &value), 0);
  EXPECT_EQ(Lines(&uninstall_), std::vector<std::string>{"REGKEYVALUE=allusers;Software\\Kelvory;Mode;all"});
  EXPECT_EQ(Lines(memo_->Lines()), std::vector<std::string>{"Write software config"});
  TRegistry machine(KEY_READ);
  machine.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(machine.OpenKeyReadOnly("Software\\Kelvory"));
  EXPECT_EQ(machine.ReadString("Mode"), "all");
  TRegistry user(KEY_READ);
  user.RootKey = HKEY_CURRENT_USER;
  // The user hive must not get the key as well.
  EXPECT_FALSE(user.KeyExists("Software\\Kelvory"));
}

TEST_F(ProcessItem, IconItemDoesNothingAndSucceeds) {
  TResourceIconItem icon("Icon_1", "kelvory.ico");
  EXPECT_EQ(Process("RESOURCEICON", &icon), 0);
  ExpectNoLines();
  // A RESOURCEICON item returns 0 but writes no file and adds no line.
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\Program Files\\Kelvory\\kelvory.ico")));
}

TEST_F(ProcessItem, UnknownKindsAreRefusedWithoutAnyLine) {
  TResourceItem exe("Resource_1", "kelvory.exe");
  // Kinds match exactly and with case: lower case, a trailing space, an extra suffix, a shorter
  // kind and an empty kind all give -1.
  for (const char* kind : {"resource", "Resource", "RESOURCE ", "RESOURCEINIX", "LNK", ""}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Process(kind, &exe), -1);
    ExpectNoLines();
  }
  // No case may have written the file, not even the one with a kind that is close to a real one.
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\Program Files\\Kelvory\\kelvory.exe")));
}

TEST_F(ProcessItem, AResourceThatIsNotEmbeddedRaisesBeforeAnyLine) {
  TResourceItem missing("RESOURCE_99", "missing.bin");
  // The lookup of a resource that is not embedded throws EResNotFound before any line is added or
  // any file is created.
  EXPECT_THROW(Process("RESOURCE", &missing), EResNotFound);
  ExpectNoLines();
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\Program Files\\Kelvory\\missing.bin")));
}

TEST_F(ProcessItem, AShortcutInAMissingFolderFailsWithoutAnyLine) {
  TLnkFileItem link("C:\\No such folder\\Kelvory.lnk", "C:\\Program Files\\Kelvory\\kelvory.exe", "Kelvory",
                    "C:\\Program Files\\Kelvory\\kelvory.exe", 0, "C:\\Program Files\\Kelvory");
  // A shortcut whose folder does not exist gives -1 and adds no line in either list.
  EXPECT_EQ(Process("LNKFILE", &link), -1);
  ExpectNoLines();
}

TEST_F(ProcessItem, IniFolderIsCreatedOneLevelOrReportedWhenItCannotBe) {
  TResourceItem ini("Resource_2", "kelvory.ini");
  // Its parent exists: the product's folder is made first.
  ASSERT_TRUE(SetEnvironmentVariableW(u"LOCALAPPDATA", u"C:\\Local"));
  std::filesystem::create_directories(Host("C:\\Local"));
  // LOCALAPPDATA exists here, so ProcessItem creates only the Kelvory folder below it and then
  // writes the file.
  ASSERT_EQ(Process("RESOURCEINI", &ini), 0);
  EXPECT_TRUE(std::filesystem::is_directory(Host("C:\\Local\\Kelvory")));
  EXPECT_EQ(Lines(&uninstall_), std::vector<std::string>{"RESOURCEINI=C:\\Local\\Kelvory\\kelvory.ini"});

  // Its parent is missing: one log line, no uninstall line, nothing written.
  memo_->Lines()->Clear();
  uninstall_.Clear();
  ASSERT_TRUE(SetEnvironmentVariableW(u"LOCALAPPDATA", u"C:\\Gone\\Local"));
  // Here both C:\Gone and C:\Gone\Local are missing, and only one level is ever created. The step
  // therefore gives -1 with a single log line, and C:\Gone must not appear.
  EXPECT_EQ(Process("RESOURCEINI", &ini), -1);
  EXPECT_EQ(Lines(memo_->Lines()),
            std::vector<std::string>{"Error creating directory C:\\Gone\\Local\\Kelvory"});
  EXPECT_EQ(uninstall_.Count(), 0);
  EXPECT_FALSE(std::filesystem::exists(Host("C:\\Gone")));
}

}  // namespace
