#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fmx/TApplication.h"
#include "installer/SetupSettings.h"
#include "pack/tzkmemo_class.h"
#include "support/HostFiles.h"
#include "support/MachineFiles.h"
#include "support/MachineTest.h"
#include "support/OtherUser.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "system/SysUtils.h"
#include "system/SysUtilsFiles.h"
#include "system/TMemoryStream.h"
#include "system/TRegistry.h"
#include "system/TResourceStream.h"
#include "system/TStrings.h"
#include "uninstaller/TUninstaller.h"
#include "util/RecordKey.h"
#include "util/TInstallItemList.h"
#include "util/TShortcutMaker.h"
#include "util/XorStrings.h"
#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/MachineFolders.h"
#include "winapi/RegistryHive.h"
#include "winapi/Resources.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* ProgramsSuffix = "\\Microsoft\\Windows\\Start Menu\\Programs";

struct Layout {
  const char* name;
  // The destination folder: below ProgramFiles, or the product's own folder under LOCALAPPDATA, which is
  // where the INI defaults go as well.
  bool underLocalAppData;
  bool allUsers;
};

void PrintTo(const Layout& layout, std::ostream* os) {
  *os << layout.name;
}

}  // namespace

class UninstallerTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    EnsureMachineFolders(root_);
    // Another program's settings, which must survive; they also make Software a key that exists before
    // the installation, as on any machine.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      if (root == HKEY_LOCAL_MACHINE && geteuid() != 0) continue;
      TRegistry registry(KEY_ALL_ACCESS);
      registry.RootKey = root;
      ASSERT_TRUE(registry.OpenKey("Software\\Other", true));
      registry.WriteString("Keep", "me");
    }
  }

  static UnicodeString Env(const char* name) { return GetEnvironmentVariable(name); }

  // Writes what an install run writes, with the calls it makes, and the record files it leaves.
  void Install(const UnicodeString& dest, bool allUsers) {
    Dest = dest;
    const UnicodeString mode = allUsers ? "allusers" : "meonly";
    if (!DirectoryExists(dest)) {
      ASSERT_TRUE(CreateDir(dest));
    }
    Record.Clear();
    Record.Add("SOFTWARENAME=Kelvory");
    Record.Add("SOFTWAREVERSION=1.0");
    Record.Add("INSTALLFORALLUSERS=" + BoolToStr(allUsers, true));
    Record.Add("INSTALLDIRECTORY=" + dest);

    const UnicodeString exe = dest + "\\kelvory.exe";
    Extract("Resource_1", exe);
    Record.Add("RESOURCE=" + exe);
    const UnicodeString iniFolder = Env("LOCALAPPDATA") + "\\Kelvory";
    if (!DirectoryExists(iniFolder)) {
      ASSERT_TRUE(CreateDir(iniFolder));
    }
    Extract("Resource_2", iniFolder + "\\kelvory.ini");
    Record.Add("RESOURCEINI=" + iniFolder + "\\kelvory.ini");
    Extract("Resource_3", dest + "\\kelvory.chm");
    Record.Add("RESOURCE=" + dest + "\\kelvory.chm");
    const UnicodeString uninstaller = dest + "\\uninstall.exe";
    Extract("Resource_4", uninstaller);
    Record.Add("RESOURCE=" + uninstaller);

    TRegistry registry(KEY_ALL_ACCESS);
    registry.RootKey = allUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    ASSERT_TRUE(registry.OpenKey("Software\\Kelvory\\Settings", true));
    registry.WriteString("Theme", "Dark;Blue");
    registry.CloseKey();
    Record.Add("REGKEYVALUE=" + mode + ";Software\\Kelvory\\Settings;Theme;Dark;Blue");

    const UnicodeString desktop = allUsers ? Env("PUBLIC") + "\\Desktop" : Env("USERPROFILE") + "\\Desktop";
    const UnicodeString programs = (allUsers ? Env("ALLUSERSPROFILE") : Env("APPDATA")) + ProgramsSuffix;
    Link(desktop + "\\Kelvory.lnk", exe);
    Link(programs + "\\Kelvory.lnk", exe);
    Link(programs + "\\Uninstall Kelvory.lnk", uninstaller);

    Record.Add("FILE=kelvory.dat");
    Record.Add("REGKEYHOME=" + mode + ";Software\\Kelvory");
    Record.Add("DIRECTORY=" + dest);
    SaveScrambled(Record, dest + "\\uninstall.dat");

    TStringList product;
    for (int i = 0; i < 4; ++i) product.Add(Record[i]);
    product.Add("REGKEYHOME=" + mode + ";Software\\Kelvory");
    SaveScrambled(product, dest + "\\kelvory.dat");
  }

  static void Extract(const UnicodeString& name, const UnicodeString& path) {
    TResourceStream stream(HInstance, name, RT_RCDATA);
    stream.SaveToFile(path);
  }

  void Link(const UnicodeString& link, const UnicodeString& target) {
    TShortcutMaker* maker = new TShortcutMaker();
    ASSERT_EQ(maker->CreateShortcut(link, target, "Kelvory", target, 0, Dest), 0) << link;
    delete maker;
    Record.Add("LNKFILE=" + link);
  }

  static void SaveScrambled(TStringList& lines, const UnicodeString& path) {
    TMemoryStream* stream = XorStringsToStream(&lines, RecordKey);
    stream->SaveToFile(path);
    delete stream;
  }

  // Every file and folder of the machine's drive, as host paths below the setup root.
  std::set<std::string> Tree() const {
    std::set<std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "drive_c"))
      tree.insert(fs::relative(entry.path(), root_).string());
    return tree;
  }

  static std::string Hive(HKEY root) {
    const std::u16string name = root == HKEY_LOCAL_MACHINE ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
    return RegistryHive::Load(RegistryHive::FileOf(name), name).Serialize();
  }

  int Uninstall(const TStrings* record, bool answer = true) {
    TUninstaller uninstaller(Dest + "\\uninstall.exe",
                             [this](const UnicodeString& line) { Log.push_back(line); });
    return Run(uninstaller, record, answer);
  }

  int Run(TUninstaller& uninstaller, const TStrings* record, bool answer = true) {
    const int result = uninstaller.Run(record, [this, answer](const UnicodeString& name) {
      Asked.push_back(name);
      return answer;
    });
    Left = uninstaller.GetLeft();
    return result;
  }

  // As the uninstaller program runs: one uninstaller reads the record and removes what it names.
  int LoadAndUninstall() {
    TUninstaller uninstaller(Dest + "\\uninstall.exe",
                             [this](const UnicodeString& line) { Log.push_back(line); });
    TStringList record;
    if (const int result = uninstaller.LoadRecord(&record)) return result;
    return Run(uninstaller, &record);
  }

  bool Logged(const UnicodeString& line) const {
    for (const UnicodeString& l : Log)
      if (l == line) return true;
    return false;
  }

  int CountLogged(const UnicodeString& prefix) const {
    int n = 0;
    for (const UnicodeString& l : Log)
      if (l.SubString(1, prefix.Length()) == prefix) ++n;
    return n;
  }

  UnicodeString Dest;
  TStringList Record;
  std::vector<UnicodeString> Log;
  std::vector<UnicodeString> Asked;
  std::vector<UnicodeString> Left;
};

class UninstallerLayoutTest : public UninstallerTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(UninstallerLayoutTest, RemovesEverythingTheInstallationWroteAndNothingElse) {
  const Layout layout = GetParam();
  if (layout.allUsers && geteuid() != 0) GTEST_SKIP() << "writing HKEY_LOCAL_MACHINE needs root";
  const std::set<std::string> before = Tree();
  const std::string userHive = Hive(HKEY_CURRENT_USER);
  const std::string machineHive = Hive(HKEY_LOCAL_MACHINE);
  const UnicodeString dest =
      layout.underLocalAppData ? Env("LOCALAPPDATA") + "\\Kelvory" : Env("ProgramFiles") + "\\Kelvory";
  Install(dest, layout.allUsers);
  ASSERT_NE(Tree(), before);
  ASSERT_NE(Hive(layout.allUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER),
            layout.allUsers ? machineHive : userHive);

  EXPECT_EQ(LoadAndUninstall(), TUninstaller::Done);

  EXPECT_EQ(Asked, std::vector<UnicodeString>{"Kelvory"});
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Hive(HKEY_CURRENT_USER), userHive);
  EXPECT_EQ(Hive(HKEY_LOCAL_MACHINE), machineHive);
  const UnicodeString root = layout.allUsers ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
  EXPECT_TRUE(Logged("Removed file:" + dest + "\\kelvory.exe"));
  EXPECT_TRUE(Logged("Removed file:" + dest + "\\uninstall.dat"));
  EXPECT_TRUE(Logged("Removed file:" + dest + "\\kelvory.dat"));
  EXPECT_TRUE(Logged("Removed file:" + dest + "\\uninstall.exe"));
  EXPECT_TRUE(Logged("Removed registry value:" + root + "\\Software\\Kelvory\\Settings\\Theme"));
  EXPECT_TRUE(Logged("Removed registry key:" + root + "\\Software\\Kelvory"));
  EXPECT_TRUE(Logged("Removed folder:" + dest));
  EXPECT_EQ(CountLogged("Removed shortcut:"), 3);
  EXPECT_EQ(CountLogged("Skipped"), 0);
  EXPECT_EQ(CountLogged("Could not"), 0);
  // The uninstaller goes after the record it read, and the folder last.
  EXPECT_EQ(Log.back(), "Removed folder:" + dest);
}

INSTANTIATE_TEST_SUITE_P(Layouts, UninstallerLayoutTest,
                         ::testing::Values(Layout{"CurrentUserInProgramFiles", false, false},
                                           Layout{"CurrentUserInLocalAppData", true, false},
                                           Layout{"AllUsersInProgramFiles", false, true}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(UninstallerTest, KeepsTheFolderWhenItHoldsFilesTheRecordDoesNotName) {
  Install(Env("ProgramFiles") + "\\Kelvory", false);
  const fs::path userFile = *HostPathOf(Dest + "\\my notes.txt");
  std::ofstream(userFile) << "mine";
  // A file the user removed already is not an error.
  ASSERT_TRUE(DeleteFile(Dest + "\\kelvory.chm"));

  EXPECT_EQ(LoadAndUninstall(), TUninstaller::Done);

  EXPECT_TRUE(fs::exists(userFile));
  EXPECT_EQ(std::distance(fs::directory_iterator(userFile.parent_path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(Logged("Not found:" + Dest + "\\kelvory.chm"));
  EXPECT_TRUE(Logged("Kept folder, not empty:" + Dest));
}

TEST_F(UninstallerTest, RemovesNothingWhenTheUserDeclines) {
  Install(Env("ProgramFiles") + "\\Kelvory", false);
  const std::set<std::string> installed = Tree();
  const std::string hive = Hive(HKEY_CURRENT_USER);

  EXPECT_EQ(Uninstall(&Record, false), TUninstaller::Declined);

  EXPECT_EQ(Asked, std::vector<UnicodeString>{"Kelvory"});
  EXPECT_EQ(Tree(), installed);
  EXPECT_EQ(Hive(HKEY_CURRENT_USER), hive);
}

TEST_F(UninstallerTest, AnUnreadableRecordRemovesNothingAndAsksNothing) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    // How the record file is written: scrambled with the record key, with another key, or plain.
    int key;
  } cases[] = {
      {"other key", {"SOFTWARENAME=Kelvory", "DIRECTORY=X"}, RecordKey ^ 0x21},
      {"not scrambled", {"SOFTWARENAME=Kelvory", "DIRECTORY=X"}, -1},
      {"empty record", {}, RecordKey},
      {"name first but not the first line", {"SOFTWAREVERSION=1.0", "SOFTWARENAME=Kelvory"}, RecordKey},
      {"no equals sign", {"SOFTWARENAME"}, RecordKey},
      {"empty name", {"SOFTWARENAME="}, RecordKey},
      {"name that climbs", {"SOFTWARENAME=..", "REGKEYHOME=meonly;Software\\.."}, RecordKey},
      {"name with a separator", {"SOFTWARENAME=..\\Other", "RESOURCEINI=X"}, RecordKey},
      // Every installation writes four lines first and three last, a failed one too.
      {"no last lines",
       {"SOFTWARENAME=Kelvory", "SOFTWAREVERSION=1.0", "INSTALLFORALLUSERS=False", "INSTALLDIRECTORY=C:\\K",
        "RESOURCE=C:\\K\\kelvory.exe", "RESOURCE=C:\\K\\kelvory.chm", "RESOURCE=C:\\K\\uninstall.exe"},
       RecordKey},
      {"first lines out of order",
       {"SOFTWARENAME=Kelvory", "INSTALLFORALLUSERS=False", "SOFTWAREVERSION=1.0", "INSTALLDIRECTORY=C:\\K",
        "FILE=kelvory.dat", "REGKEYHOME=meonly;Software\\Kelvory", "DIRECTORY=C:\\K"},
       RecordKey},
      {"a last line without its value",
       {"SOFTWARENAME=Kelvory", "SOFTWAREVERSION=1.0", "INSTALLFORALLUSERS=False", "INSTALLDIRECTORY=C:\\K",
        "FILE=kelvory.dat", "REGKEYHOME=meonly;Software\\Kelvory", "DIRECTORY"},
       RecordKey},
      {"a last line naming another folder",
       {"SOFTWARENAME=Kelvory", "SOFTWAREVERSION=1.0", "INSTALLFORALLUSERS=False", "INSTALLDIRECTORY=C:\\K",
        "FILE=kelvory.dat", "REGKEYHOME=meonly;Software\\Kelvory", "DIRECTORY=C:\\"},
       RecordKey},
  };
  Install(Env("ProgramFiles") + "\\Kelvory", false);
  const std::set<std::string> installed = Tree();
  const std::string hive = Hive(HKEY_CURRENT_USER);
  const UnicodeString recordPath = Dest + "\\uninstall.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList lines;
    for (const char* line : c.lines) lines.Add(line);
    if (c.key < 0) {
      lines.WriteBOM = false;
      lines.SaveToFile(recordPath, TEncoding::UTF8);
    } else {
      TMemoryStream* stream = XorStringsToStream(&lines, static_cast<uint8_t>(c.key));
      stream->SaveToFile(recordPath);
      delete stream;
    }
    Log.clear();
    EXPECT_EQ(LoadAndUninstall(), TUninstaller::UnreadableRecord);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Log, std::vector<UnicodeString>{"The uninstall record " + recordPath + " cannot be read"});
    EXPECT_EQ(Hive(HKEY_CURRENT_USER), hive);
  }
  // The record file is rewritten by each case; everything else is as installed.
  EXPECT_EQ(Tree(), installed);

  ASSERT_TRUE(DeleteFile(recordPath));
  TStringList untouched;
  untouched.Add("kept");
  TUninstaller uninstaller(Dest + "\\uninstall.exe", [](const UnicodeString&) {});
  EXPECT_EQ(uninstaller.LoadRecord(&untouched), -1);
  EXPECT_EQ(untouched.Count(), 1);
  EXPECT_EQ(LoadAndUninstall(), TUninstaller::UnreadableRecord);
  EXPECT_TRUE(Asked.empty());
}

// A record cut short decodes into lines, but not into all of them: it is not read, and nothing is removed.
TEST_F(UninstallerTest, ARecordCutShortIsUnreadable) {
  Install(Env("ProgramFiles") + "\\Kelvory", false);
  const UnicodeString recordPath = Dest + "\\uninstall.dat";
  const fs::path recordFile = *HostPathOf(recordPath);
  const std::vector<uint8_t> whole = ReadHostFile(recordFile);
  // Where each line ends, after its CR LF.
  std::vector<size_t> lineEnds;
  for (size_t i = 1; i < whole.size(); ++i) {
    if ((whole[i - 1] ^ RecordKey) == '\r' && (whole[i] ^ RecordKey) == '\n') lineEnds.push_back(i + 1);
  }
  ASSERT_EQ(lineEnds.size(), static_cast<size_t>(Record.Count()));
  const std::set<std::string> installed = Tree();
  const std::string hive = Hive(HKEY_CURRENT_USER);
  struct Case {
    const char* name;
    size_t size;
  } cases[] = {
      {"first 101 bytes", 101},
      {"after the first item", lineEnds[4]},
      {"all but the last line", lineEnds[lineEnds.size() - 2]},
      {"inside the last line", whole.size() - 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile(recordFile, std::vector<uint8_t>(whole.begin(), whole.begin() + c.size));
    Log.clear();
    EXPECT_EQ(LoadAndUninstall(), TUninstaller::UnreadableRecord);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Log, std::vector<UnicodeString>{"The uninstall record " + recordPath + " cannot be read"});
    EXPECT_EQ(ReadHostFile(recordFile).size(), c.size);
    EXPECT_EQ(Tree(), installed);
    EXPECT_EQ(Hive(HKEY_CURRENT_USER), hive);
  }
}

// What the uninstaller removes follows from the product it was built for, not from the record: a record
// naming another product, as a crafted one would, removes nothing of either.
TEST_F(UninstallerTest, ARecordOfAnotherProductRemovesNothing) {
  Install(Env("ProgramFiles") + "\\Kelvory", false);
  const UnicodeString otherFolder = Env("LOCALAPPDATA") + "\\Other";
  ASSERT_TRUE(CreateDir(otherFolder));
  std::ofstream(*HostPathOf(otherFolder + "\\secret.txt")) << "precious";
  const std::set<std::string> installed = Tree();
  const std::string hive = Hive(HKEY_CURRENT_USER);
  const UnicodeString recordPath = Dest + "\\uninstall.dat";
  for (const char* name : {"Other", "kelvory", "..", "..\\Other"}) {
    SCOPED_TRACE(name);
    TStringList crafted;
    crafted.Add(UnicodeString("SOFTWARENAME=") + name);
    crafted.Add("SOFTWAREVERSION=1.0");
    crafted.Add("INSTALLFORALLUSERS=False");
    crafted.Add("INSTALLDIRECTORY=" + Dest);
    crafted.Add("RESOURCEINI=" + otherFolder + "\\secret.txt");
    crafted.Add("RESOURCE=" + Dest + "\\kelvory.exe");
    crafted.Add("REGKEYVALUE=meonly;Software\\Other;Keep;me");
    crafted.Add("FILE=kelvory.dat");
    crafted.Add("REGKEYHOME=meonly;Software\\Other");
    crafted.Add("DIRECTORY=" + Dest);
    SaveScrambled(crafted, recordPath);
    const std::vector<uint8_t> record = ReadHostFile(*HostPathOf(recordPath));
    Log.clear();

    EXPECT_EQ(LoadAndUninstall(), TUninstaller::OtherProduct);

    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Log, std::vector<UnicodeString>{"The uninstall record " + recordPath +
                                              " is not one of Kelvory: SOFTWARENAME=" + name});
    EXPECT_EQ(Tree(), installed);
    EXPECT_EQ(Hive(HKEY_CURRENT_USER), hive);
    EXPECT_EQ(ReadHostFile(*HostPathOf(recordPath)), record);
  }
  TRegistry registry(KEY_ALL_ACCESS);
  registry.RootKey = HKEY_CURRENT_USER;
  ASSERT_TRUE(registry.OpenKey("Software\\Other", false));
  EXPECT_EQ(registry.ReadString("Keep"), "me");
}

namespace {

// Something in a file's place that DeleteFile refuses for every user, root included: a folder of that name
// with something in it.
void Obstruct(const UnicodeString& path) {
  const fs::path host = *HostPathOf(path);
  fs::remove(host);
  fs::create_directories(host / "in use");
}

}  // namespace

// The first run removes what it can and rewrites the record to name just what is left, so a second run
// once the obstacles have gone removes that, the record, the uninstaller and its folder.
TEST_F(UninstallerTest, ARecordOfWhatIsLeftLetsASecondRunFinish) {
  const std::set<std::string> before = Tree();
  const std::string hive = Hive(HKEY_CURRENT_USER);
  Install(Env("ProgramFiles") + "\\Kelvory", false);
  const UnicodeString ini = Env("LOCALAPPDATA") + "\\Kelvory\\kelvory.ini";
  const UnicodeString help = Dest + "\\kelvory.chm";
  const std::vector<uint8_t> helpBytes = ReadHostFile(*HostPathOf(help));
  Obstruct(ini);
  Obstruct(help);
  const UnicodeString recordPath = Dest + "\\uninstall.dat";

  EXPECT_EQ(LoadAndUninstall(), TUninstaller::Incomplete);

  EXPECT_EQ(Left, (std::vector<UnicodeString>{ini, help}));
  EXPECT_TRUE(Logged("Could not remove:" + ini));
  EXPECT_TRUE(Logged("Could not remove:" + help));
  EXPECT_TRUE(Logged("Rewrote uninstall record, naming what is left:" + recordPath));
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) expected.push_back(Record[i].ToUtf8());
  for (const UnicodeString& line :
       {"RESOURCEINI=" + ini, "RESOURCE=" + help, "RESOURCE=" + Dest + "\\uninstall.exe",
        UnicodeString("FILE=kelvory.dat"), UnicodeString("REGKEYHOME=meonly;Software\\Kelvory"),
        "DIRECTORY=" + Dest})
    expected.push_back(line.ToUtf8());
  EXPECT_EQ(DecodeRecordFile(*HostPathOf(recordPath), RecordKey), expected);
  // The rest is gone; the uninstaller stays with its record.
  EXPECT_FALSE(FileExists(Dest + "\\kelvory.exe"));
  EXPECT_FALSE(FileExists(Dest + "\\kelvory.dat"));
  EXPECT_TRUE(FileExists(Dest + "\\uninstall.exe"));
  EXPECT_EQ(CountLogged("Removed shortcut:"), 3);
  EXPECT_EQ(Hive(HKEY_CURRENT_USER), hive);

  fs::remove_all(*HostPathOf(ini));
  WriteHostText(*HostPathOf(ini), "[Kelvory]");
  fs::remove_all(*HostPathOf(help));
  WriteHostFile(*HostPathOf(help), helpBytes);
  Log.clear();

  EXPECT_EQ(LoadAndUninstall(), TUninstaller::Done);

  EXPECT_TRUE(Left.empty());
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Hive(HKEY_CURRENT_USER), hive);
  EXPECT_TRUE(Logged("Removed file:" + ini));
  EXPECT_TRUE(Logged("Removed file:" + help));
  EXPECT_TRUE(Logged("Removed file:" + recordPath));
  EXPECT_TRUE(Logged("Removed file:" + Dest + "\\uninstall.exe"));
  EXPECT_EQ(Log.back(), "Removed folder:" + Dest);
}

TEST_F(UninstallerTest, SkipsEveryLineNamingSomethingOutsideTheInstallFolders) {
  Install(Env("ProgramFiles") + "\\Kelvory", false);
  const UnicodeString documents = Env("USERPROFILE") + "\\Documents";
  ASSERT_TRUE(CreateDir(documents));
  ASSERT_TRUE(CreateDir(Dest + "\\data"));
  const std::vector<UnicodeString> victims = {
      "C:\\Windows\\win.ini",    Env("ProgramFiles") + "\\victim.txt",
      documents + "\\evil.lnk",  documents + "\\notes.txt",
      Dest + "\\data\\keep.txt", Env("USERPROFILE") + "\\Desktop\\notes.txt"};
  for (const UnicodeString& victim : victims) std::ofstream(*HostPathOf(victim)) << "precious";
  {
    TRegistry registry(KEY_ALL_ACCESS);
    registry.RootKey = HKEY_CURRENT_USER;
    ASSERT_TRUE(registry.OpenKey("Software\\Kelvory2", true));
    registry.WriteString("Name", "v");
  }
  const std::vector<UnicodeString> tampered = {
      "RESOURCE=C:\\Windows\\win.ini",
      "RESOURCE=" + Dest + "\\..\\victim.txt",
      "TEXTFILE=" + Dest + "\\data\\keep.txt",
      "RESOURCE=" + Dest,
      "RESOURCEINI=C:\\Windows\\win.ini",
      "RESOURCEINI=" + Env("LOCALAPPDATA") + "\\Other\\kelvory.ini",
      "LNKFILE=" + documents + "\\evil.lnk",
      "LNKFILE=" + Env("USERPROFILE") + "\\Desktop\\notes.txt",
      "LNKFILE=\\Desktop\\Kelvory.lnk",
      "FILE=..\\victim.txt",
      "FILE=C:\\Windows\\win.ini",
      "DIRECTORY=C:\\Windows",
      "DIRECTORY=" + Env("ProgramFiles"),
      "REGKEYHOME=meonly;Software",
      "REGKEYHOME=meonly;Software\\Other",
      "REGKEYHOME=anyone;Software\\Kelvory",
      "REGKEYVALUE=meonly;Software\\Other;Keep;me",
      "REGKEYVALUE=meonly;Software\\Kelvory2;Name;v",
      "REGKEYVALUE=meonly;Software\\Kelvory",
      "SOMETHING=C:\\Windows\\win.ini",
  };
  for (const UnicodeString& line : tampered) Record.Insert(4, line);

  EXPECT_EQ(Uninstall(&Record), TUninstaller::Incomplete);

  for (const UnicodeString& victim : victims) EXPECT_TRUE(FileExists(victim)) << victim;
  TRegistry registry(KEY_ALL_ACCESS);
  registry.RootKey = HKEY_CURRENT_USER;
  ASSERT_TRUE(registry.OpenKey("Software\\Other", false));
  EXPECT_EQ(registry.ReadString("Keep"), "me");
  registry.CloseKey();
  ASSERT_TRUE(registry.OpenKey("Software\\Kelvory2", false));
  EXPECT_EQ(registry.ReadString("Name"), "v");
  registry.CloseKey();
  EXPECT_EQ(CountLogged("Skipped, outside the install folders:"), static_cast<int>(tampered.size()));
  EXPECT_TRUE(Logged("Skipped, outside the install folders:RESOURCE=C:\\Windows\\win.ini"));
  // The skipped lines are what is reported as left, as the record has them: their paths are nothing of
  // the product's to remove.
  std::multiset<std::string> left;
  std::multiset<std::string> skipped;
  for (const UnicodeString& line : Left) left.insert(line.ToUtf8());
  for (const UnicodeString& line : tampered) skipped.insert(line.ToUtf8());
  EXPECT_EQ(left, skipped);
  // What the record rightly names is still removed. The skipped lines stay in the record, with the
  // uninstaller that reads it, so nothing the record named is left unrecorded.
  EXPECT_FALSE(FileExists(Dest + "\\kelvory.exe"));
  EXPECT_FALSE(registry.KeyExists("Software\\Kelvory"));
  EXPECT_TRUE(FileExists(Dest + "\\uninstall.exe"));
  std::vector<std::string> kept;
  for (int i = 0; i < Record.Count(); ++i) {
    const std::string line = Record[i].ToUtf8();
    if (i < 4 || i >= Record.Count() - 3 || skipped.count(line) != 0 ||
        line == "RESOURCE=" + Dest.ToUtf8() + "\\uninstall.exe")
      kept.push_back(line);
  }
  EXPECT_EQ(DecodeRecordFile(*HostPathOf(Dest + "\\uninstall.dat"), RecordKey), kept);
  EXPECT_TRUE(DirectoryExists(Dest + "\\data"));
  EXPECT_FALSE(Logged("Removed folder:" + Dest));
}

// The installer's own item processor writes the installation here, item by item as the install run hands
// them over, so the uninstaller is checked against what the installer really records.
TEST_F(UninstallerTest, RemovesWhatTheItemProcessorWrote) {
  Application->Initialize();
  const std::set<std::string> before = Tree();
  const std::string hive = Hive(HKEY_CURRENT_USER);
  TSetupSettings* settings = new TSetupSettings();
  Dest = settings->GetInstallDirectory();
  ASSERT_TRUE(CreateDir(Dest));
  const UnicodeString exe = Dest + "\\" + settings->GetExeFileName();
  const UnicodeString uninstaller = Dest + "\\" + settings->GetUninstallerFileName();
  const UnicodeString name = settings->GetSoftwareName();
  settings->AddShortcut(settings->GetUserDesktopDir() + "\\" + settings->GetShortcutFileName(), exe, name,
                        exe, 0, Dest);
  settings->AddShortcut(settings->GetUserProgramsDir() + "\\" + settings->GetShortcutFileName(), exe, name,
                        exe, 0, Dest);
  settings->AddShortcut(settings->GetUserProgramsDir() + "\\" + settings->GetUninstallShortcutFileName(),
                        uninstaller, name, uninstaller, 0, Dest);
  TStringList lines;
  lines.Add("SOFTWARENAME=" + name);
  lines.Add("SOFTWAREVERSION=" + settings->GetSoftwareVersion());
  lines.Add("INSTALLFORALLUSERS=" + BoolToStr(false, true));
  lines.Add("INSTALLDIRECTORY=" + Dest);
  TzkMemo* memo = new TzkMemo(nullptr);
  TInstallItemList* items = settings->GetInstallItems();
  for (int i = 0; i < items->Count(); ++i) {
    ASSERT_EQ(settings->ProcessItem(items->GetText(i), items->GetObject(i), memo, &lines), 0)
        << items->GetText(i);
  }
  delete memo;
  lines.Add("FILE=" + settings->GetDataFileName());
  lines.Add("REGKEYHOME=meonly;" + settings->GetRegKeyHome());
  lines.Add("DIRECTORY=" + Dest);
  SaveScrambled(lines, Dest + "\\" + settings->GetUninstallDataFileName());
  TStringList product;
  for (int i = 0; i < 4; ++i) product.Add(lines[i]);
  product.Add("REGKEYHOME=meonly;" + settings->GetRegKeyHome());
  SaveScrambled(product, Dest + "\\" + settings->GetDataFileName());
  delete settings;
  ASSERT_TRUE(FileExists(exe));
  ASSERT_TRUE(FileExists(Env("LOCALAPPDATA") + "\\Kelvory\\kelvory.ini"));

  EXPECT_EQ(LoadAndUninstall(), TUninstaller::Done);

  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Hive(HKEY_CURRENT_USER), hive);
  EXPECT_EQ(CountLogged("Removed shortcut:"), 3);
  EXPECT_EQ(CountLogged("Removed file:"), 6);
  EXPECT_EQ(Log.back(), "Removed folder:" + Dest);
}

namespace {

// Every file below a host folder, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files.insert(fs::relative(entry.path(), folder).string());
  return files;
}

}  // namespace

// An installation for all users made by root in a machine tree that another, ordinary user owns (the
// setup program relaunched through pkexec), uninstalled by root, while that user renames and links in the
// tree. Root's files outside the machine, in folders the user's links name, must come through untouched.
class RootUninstallerTest : public UninstallerTest {
 protected:
  void SetUp() override {
    if (const std::string why = OtherUser::WhyUnavailable(); !why.empty()) GTEST_SKIP() << why;
    UninstallerTest::SetUp();
    user_.emplace();
    user_->Own(root_);
    fs::permissions(outside_.Host(), fs::perms(0755));
  }

  void InstallForAllUsers() { Install(Env("ProgramFiles") + "\\Kelvory", true); }

  // A folder of root's outside the machine, holding files of these names, for the user's links to name.
  fs::path Decoy(const std::string& name, const std::vector<std::string>& files) const {
    const fs::path folder = outside_.Host() / name;
    fs::create_directories(folder);
    for (const std::string& file : files) WriteHostText(folder / file, "root's " + file);
    return folder;
  }

  fs::path Host(const UnicodeString& windowsPath) const { return *HostPathOf(windowsPath.View()); }

  std::optional<OtherUser> user_;
  TempFolder outside_;
};

// The user swaps the install folder for a link while the confirmation box is open: root goes on in the
// folder it started in, and a record it must rewrite goes there too.
TEST_F(RootUninstallerTest, ASwapDuringTheConfirmationLeavesTheLinkedFolderAlone) {
  for (const bool plantHive : {false, true}) {
    SCOPED_TRACE(plantHive ? "with an unreadable machine hive" : "with the hives as they are");
    InstallForAllUsers();
    const fs::path installed = Host(Dest);
    const fs::path aside = installed.parent_path() / ("Kelvory aside " + std::to_string(plantHive));
    const std::vector<std::string> names = {"kelvory.exe", "kelvory.chm", "kelvory.dat", "uninstall.dat",
                                            "uninstall.exe"};
    const fs::path decoy = Decoy("decoy " + std::to_string(plantHive), names);
    if (plantHive) {
      ASSERT_EQ(user_->Remove(RegistryHive::FileOf(u"HKEY_LOCAL_MACHINE")), 0);
      ASSERT_EQ(user_->WriteFile(RegistryHive::FileOf(u"HKEY_LOCAL_MACHINE"), "not a hive"), 0);
    }
    Log.clear();

    TUninstaller uninstaller(Dest + "\\uninstall.exe",
                             [this](const UnicodeString& line) { Log.push_back(line); });
    TStringList record;
    ASSERT_EQ(uninstaller.LoadRecord(&record), 0);
    const int result = uninstaller.Run(&record, [&](const UnicodeString&) {
      EXPECT_EQ(user_->Rename(installed, aside), 0);
      EXPECT_EQ(user_->Symlink(decoy, installed), 0);
      return true;
    });

    EXPECT_EQ(FilesBelow(decoy), std::set<std::string>(names.begin(), names.end()));
    for (const std::string& name : names) EXPECT_EQ(ReadHostText(decoy / name), "root's " + name);
    if (plantHive) {
      EXPECT_EQ(result, TUninstaller::Incomplete);
      EXPECT_EQ(FilesBelow(aside), (std::set<std::string>{"uninstall.dat", "uninstall.exe"}));
      EXPECT_TRUE(Logged("Rewrote uninstall record, naming what is left:" + Dest + "\\uninstall.dat"));
      ASSERT_EQ(user_->Remove(RegistryHive::FileOf(u"HKEY_LOCAL_MACHINE")), 0);
    } else {
      EXPECT_EQ(result, TUninstaller::Done);
      EXPECT_TRUE(FilesBelow(aside).empty());
      EXPECT_TRUE(Logged("Removed file:" + Dest + "\\uninstall.exe"));
    }
    ASSERT_EQ(user_->Remove(installed), 0);
  }
}

// The user replaces the desktop, Start-menu and INI folders by links before the run: root removes nothing
// through them, says so, and keeps their lines in the record.
TEST_F(RootUninstallerTest, AreaFoldersReplacedByLinksAreRefusedAndStayRecorded) {
  InstallForAllUsers();
  const UnicodeString desktop = Env("PUBLIC") + "\\Desktop";
  const UnicodeString programs = Env("ALLUSERSPROFILE") + "\\Microsoft\\Windows\\Start Menu\\Programs";
  const UnicodeString ini = Env("LOCALAPPDATA") + "\\Kelvory";
  struct Area {
    UnicodeString folder;
    std::vector<std::string> files;
  };
  const std::vector<Area> areas = {{desktop, {"Kelvory.lnk"}},
                                   {programs, {"Kelvory.lnk", "Uninstall Kelvory.lnk"}},
                                   {ini, {"kelvory.ini"}}};
  std::vector<UnicodeString> refused;
  for (size_t i = 0; i < areas.size(); ++i) {
    const fs::path folder = Host(areas[i].folder);
    const fs::path decoy = Decoy("area " + std::to_string(i), areas[i].files);
    ASSERT_EQ(user_->Rename(folder, folder.parent_path() / (folder.filename().string() + " aside")), 0);
    ASSERT_EQ(user_->Symlink(decoy, folder), 0);
    for (const std::string& file : areas[i].files) refused.push_back(areas[i].folder + "\\" + file.c_str());
  }

  EXPECT_EQ(LoadAndUninstall(), TUninstaller::Incomplete);

  for (size_t i = 0; i < areas.size(); ++i) {
    const fs::path decoy = outside_.Host() / ("area " + std::to_string(i));
    EXPECT_EQ(FilesBelow(decoy), std::set<std::string>(areas[i].files.begin(), areas[i].files.end()));
  }
  for (const UnicodeString& path : refused)
    EXPECT_TRUE(Logged("Could not remove:" + path + " (Access is denied.)")) << path;
  EXPECT_EQ(std::multiset<UnicodeString>(Left.begin(), Left.end()),
            std::multiset<UnicodeString>(refused.begin(), refused.end()));
  std::vector<std::string> kept = DecodeRecordFile(Host(Dest + "\\uninstall.dat"), RecordKey);
  for (const UnicodeString& path : refused) {
    const bool isIni = path.SubString(1, ini.Length()) == ini;
    const std::string line = (isIni ? "RESOURCEINI=" : "LNKFILE=") + path.ToUtf8();
    EXPECT_NE(std::find(kept.begin(), kept.end(), line), kept.end()) << line;
  }
  EXPECT_FALSE(FileExists(Dest + "\\kelvory.exe"));
  EXPECT_TRUE(FileExists(Dest + "\\uninstall.exe"));
}

// A record only the user could have written is never acted on, whether the user's folder is in place
// before the uninstaller starts or a link to it is; once the uninstaller holds its folder, flipping that
// folder with the user's link changes nothing of the record it reads.
TEST_F(RootUninstallerTest, ARecordOfTheUsersOwnIsNeverActedOn) {
  InstallForAllUsers();
  const fs::path installed = Host(Dest);
  const fs::path victims = Decoy("victims", {"precious.txt"});
  // The user's own install folder: the shipped uninstaller and a record naming root's file through the
  // user's link in root's profile.
  const fs::path own = installed.parent_path() / "Own";
  fs::create_directory(own);
  fs::copy_file(installed / "uninstall.exe", own / "uninstall.exe");
  TStringList forged;
  for (int i = 0; i < 4; ++i) forged.Add(Record[i]);
  forged.Add("RESOURCEINI=" + Env("LOCALAPPDATA") + "\\Kelvory\\precious.txt");
  for (int i = Record.Count() - 3; i < Record.Count(); ++i) forged.Add(Record[i]);
  SaveScrambled(forged, WindowsPathOf(own / "uninstall.dat"));
  user_->Own(own);
  const fs::path iniFolder = Host(Env("LOCALAPPDATA") + "\\Kelvory");
  ASSERT_EQ(user_->Rename(iniFolder, iniFolder.parent_path() / "Kelvory aside"), 0);
  ASSERT_EQ(user_->Symlink(victims, iniFolder), 0);
  const fs::path link = installed.parent_path() / "Link";
  ASSERT_EQ(user_->Symlink(own, link), 0);

  struct Case {
    const char* what;
    fs::path inPlace;  // what the user puts at the install folder's name before the start
    int result;
    UnicodeString logged;
  };
  const fs::path real = installed.parent_path() / "Real";
  ASSERT_EQ(user_->Rename(installed, real), 0);
  const std::vector<Case> cases = {
      {"the user's folder", own, TUninstaller::UnprotectedRecord,
       "The uninstall record " + Dest +
           "\\uninstall.dat is not protected: another user can change its folder " + Dest},
      {"a link to the user's folder", link, TUninstaller::UnreadableRecord,
       "The uninstall record " + Dest + "\\uninstall.dat cannot be read (Access is denied.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(user_->Rename(c.inPlace, installed), 0);
    Log.clear();
    EXPECT_EQ(LoadAndUninstall(), c.result);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Log, std::vector<UnicodeString>{c.logged});
    ASSERT_EQ(user_->Rename(installed, c.inPlace), 0);
  }
  EXPECT_EQ(FilesBelow(victims), std::set<std::string>{"precious.txt"});

  // The real folder back in place; the user flips it with the link to their own once it is held.
  ASSERT_EQ(user_->Rename(real, installed), 0);
  Log.clear();
  TUninstaller uninstaller(Dest + "\\uninstall.exe",
                           [this](const UnicodeString& line) { Log.push_back(line); });
  ASSERT_EQ(user_->Exchange(installed, link), 0);
  TStringList record;
  ASSERT_EQ(uninstaller.LoadRecord(&record), 0);
  EXPECT_EQ(record.Text(), Record.Text());
  EXPECT_EQ(Run(uninstaller, &record), TUninstaller::Incomplete);
  EXPECT_EQ(FilesBelow(victims), std::set<std::string>{"precious.txt"});
  EXPECT_EQ(FilesBelow(own), (std::set<std::string>{"uninstall.dat", "uninstall.exe"}));
  // The real installation, now under the link's name, is what went; its INI defaults lie behind the
  // user's link and stay recorded.
  EXPECT_EQ(FilesBelow(link), (std::set<std::string>{"uninstall.dat", "uninstall.exe"}));
  EXPECT_EQ(Left, std::vector<UnicodeString>{Env("LOCALAPPDATA") + "\\Kelvory\\kelvory.ini"});
}

// A genuine installation for all users, made as the relaunched setup makes it (as root, with the
// installing user's folders), and uninstalled as root with root's own folders: everything it wrote goes,
// the INI defaults in the installing user's profile included.
TEST_F(RootUninstallerTest, RootsUninstallRemovesWhatTheElevatedInstallWrote) {
  for (const char* folder : {"Users\\ana", "Users\\ana\\AppData", "Users\\ana\\AppData\\Local",
                             "Users\\ana\\AppData\\Roaming", "Users\\ana\\Desktop"})
    ASSERT_EQ(user_->MakeFolder(Host(UnicodeString("C:\\") + folder)), 0);
  const std::set<std::string> before = Tree();
  const std::string machineHive = Hive(HKEY_LOCAL_MACHINE);
  {
    ScopedEnv profile("USERPROFILE", "C:\\Users\\ana");
    ScopedEnv local("LOCALAPPDATA", "C:\\Users\\ana\\AppData\\Local");
    ScopedEnv roaming("APPDATA", "C:\\Users\\ana\\AppData\\Roaming");
    ResetEnvironment();
    InstallForAllUsers();
  }
  ResetEnvironment();
  const UnicodeString ini = "C:\\Users\\ana\\AppData\\Local\\Kelvory\\kelvory.ini";
  ASSERT_TRUE(FileExists(ini));

  EXPECT_EQ(LoadAndUninstall(), TUninstaller::Done);

  EXPECT_TRUE(Logged("Removed file:" + ini));
  EXPECT_TRUE(Logged("Removed folder:C:\\Users\\ana\\AppData\\Local\\Kelvory"));
  EXPECT_TRUE(Left.empty());
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Hive(HKEY_LOCAL_MACHINE), machineHive);
}
