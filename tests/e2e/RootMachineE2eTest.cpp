#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "WizardE2e.h"
#include "support/HostFiles.h"
#include "support/OtherUser.h"
#include "support/ScreenReader.h"
#include "system/TMemoryStream.h"
#include "system/TStrings.h"
#include "util/RecordKey.h"
#include "util/UninstallRecord.h"
#include "util/XorStrings.h"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

constexpr char kProductFolder[] = "C:\\Program Files\\Kelvory";
constexpr char kConfirmation[] =
    "Are you sure you want to completely remove the Kelvory software and all its components from this "
    "operating system?";

fs::path ProductFolderIn(const fs::path& machine) {
  return machine / "drive_c" / "Program Files" / "Kelvory";
}

// A folder with exactly this mode, whatever the mask (the sticky bit too).
void MakeModeFolder(const fs::path& path, mode_t mode) {
  fs::create_directories(path);
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

void SetMode(const fs::path& path, mode_t mode) {
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// What an all-users installation leaves in its folder: the product, the uninstaller (a copy of the built
// one) and an uninstall record that names them, scrambled as the installer writes it. All root's, as the
// elevated installer writes them.
void PlaceInstallation(const fs::path& folder) {
  fs::create_directories(folder);
  fs::copy_file(KV_UNINSTALL_PROGRAM, folder / "uninstall.exe", fs::copy_options::overwrite_existing);
  SetMode(folder / "uninstall.exe", 0755);
  WriteHostText(folder / "kelvory.exe", "installed");
  SetMode(folder / "kelvory.exe", 0755);
  TStringList lines;
  UninstallRecord::AddFirstLines(&lines, "Kelvory", "1.0", true, kProductFolder);
  lines.Add(
      UninstallRecord::ItemLine(UninstallRecord::Resource, UnicodeString(kProductFolder) + "\\kelvory.exe"));
  lines.Add(UninstallRecord::ItemLine(UninstallRecord::Resource,
                                      UnicodeString(kProductFolder) + "\\uninstall.exe"));
  UninstallRecord::AddLastLines(&lines, "kelvory.dat", true, "Software\\Kelvory", kProductFolder);
  std::unique_ptr<TMemoryStream> record(XorStringsToStream(&lines, RecordKey));
  const auto* bytes = static_cast<const char*>(record->Memory());
  WriteHostText(folder / "uninstall.dat", std::string(bytes, bytes + record->Size()));
  SetMode(folder / "uninstall.dat", 0644);
}

// Fills {machine}, {between} and {uid} in a problem's pattern.
std::string Filled(std::string pattern, const fs::path& machine, const fs::path& between) {
  const std::pair<std::string, std::string> fields[] = {{"{machine}", machine.string()},
                                                        {"{between}", between.string()},
                                                        {"{uid}", std::to_string(OtherUser::Uid())}};
  for (const auto& [field, value] : fields) {
    for (size_t at = pattern.find(field); at != std::string::npos;
         at = pattern.find(field, at + value.size()))
      pattern.replace(at, field.size(), value);
  }
  return pattern;
}

std::string SetupRefusal(const fs::path& machine, const std::string& problem) {
  return "The machine folder " + machine.string() + " is not protected: " + problem +
         ". Nothing has been changed.";
}

std::string UninstallerFolderRefusal(const fs::path& folder, const std::string& problem) {
  return "The uninstaller's folder " + folder.string() + " is not protected: " + problem +
         ". Nothing has been removed.";
}

std::string UninstallerMachineRefusal(const fs::path& machine, const std::string& problem) {
  return "The machine folder " + machine.string() + " is not protected: " + problem +
         ". Nothing has been removed.";
}

}  // namespace

// Root runs the setup program and the uninstaller on machine trees laid out as a case says, reads their
// boxes as a screen reader does and answers them by their access keys.
class RootMachineRun : public WizardE2e {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the machine folder is checked only for a process with root's rights";
    if (const std::string why = OtherUser::WhyUnavailable(); !why.empty()) GTEST_SKIP() << why;
    WizardE2e::SetUp();
    reader_ = std::make_unique<ScreenReader>(temp_ / "screen-reader");
    cases_ = temp_ / "case";
    MakeModeFolder(cases_, 0755);
  }

  void TearDown() override {
    // Ended before the fixture reaps what is left, so that nothing of ours is still running then.
    uninstaller_.Stop();
    reader_.reset();
    WizardE2e::TearDown();
  }

  // The programs' environment: the run's session with the screen reader's bus, on the machine root_ or,
  // without machineVariable, on none named (the administrator's default machine).
  std::vector<std::string> ProgramEnvironment(bool machineVariable = true) const {
    std::vector<std::string> env = SetupEnvironment();
    if (!machineVariable)
      std::erase_if(env, [](const std::string& v) { return v.starts_with("SETUP_ROOT="); });
    env.push_back(reader_->Variable());
    return env;
  }

  void StartUninstaller(const fs::path& program, bool machineVariable = true) {
    fs::remove(temp_ / "uninstaller.log");
    uninstaller_.Start({program.string()}, ProgramEnvironment(machineVariable),
                       (temp_ / "uninstaller.log").string());
  }

  // The one box titled title, its text as a screen reader reads it.
  std::string BoxText(XWindowId box, HostProcess& process, const std::string& title) {
    if (box == 0) throw StepFailure("no box \"" + title + "\" appeared\n" + Diagnostics());
    const std::vector<std::string> texts = reader_->LabelTexts(process.Pid(), title);
    if (texts.size() != 1)
      throw StepFailure("the box \"" + title + "\" holds " + std::to_string(texts.size()) + " texts");
    return texts.front();
  }

  // Refused: the box says so, its Ok ends the program with -1, and the case's tree is as it was.
  void ExpectSetupRefuses(const std::string& sentence) {
    const std::vector<HostTreeEntry> before = HostTreeSnapshot(cases_);
    setup_.Start({KV_SETUP_PROGRAM}, ProgramEnvironment(), (temp_ / "setup.log").string());
    const XWindowId box = x_->WaitForWindow("Kelvory setup", "");
    EXPECT_EQ(BoxText(box, setup_, "Kelvory setup"), sentence);
    EXPECT_TRUE(x_->VisibleWindows(PageOf(1).caption).empty()) << "the wizard started beside the refusal";
    Press(box, {"alt+o"});
    ExpectExitCode(setup_, -1, "Ok (Alt+O) in the setup's refusal");
    EXPECT_EQ(HostTreeSnapshot(cases_), before) << "the refused setup changed the machine's tree";
  }

  void ExpectUninstallerRefuses(const fs::path& program, const std::string& sentence,
                                bool machineVariable = true) {
    const std::vector<HostTreeEntry> before = HostTreeSnapshot(cases_);
    StartUninstaller(program, machineVariable);
    const XWindowId box = x_->WaitForWindow("Kelvory uninstaller", "");
    EXPECT_EQ(BoxText(box, uninstaller_, "Kelvory uninstaller"), sentence);
    Press(box, {"alt+o"});
    ExpectExitCode(uninstaller_, -1, "Ok (Alt+O) in the uninstaller's refusal");
    EXPECT_THAT(ReadHostText(temp_ / "uninstaller.log"), HasSubstr(sentence + "\n"));
    EXPECT_EQ(HostTreeSnapshot(cases_), before) << "the refused uninstaller changed the tree";
  }

  fs::path cases_;  // every folder a case makes lies below this one
  HostProcess uninstaller_;
  std::unique_ptr<ScreenReader> reader_;
};

namespace {

// Which folder the uninstaller names first: its own, which it checks first, or the machine folder, when a
// sticky machine folder stands only above its own folder and so passes there.
enum class UninstallerNames { ItsFolder, MachineFolder };

// Where a case puts the machine folder (with an installation in it) below the case folder: perhaps in a
// folder between, with these modes and owners. The problem is the one the refusal names, a pattern of
// {machine}, {between} and {uid} (the other user's); empty when root may work there.
struct MachinePlace {
  const char* name;
  const char* between;  // nullptr: the machine folder lies in the case folder itself
  mode_t betweenMode;
  bool betweenIsOtherUsers;
  mode_t machineMode;
  bool machineIsOtherUsers;  // the machine folder and everything in it
  const char* problem;
  UninstallerNames named;
};

void PrintTo(const MachinePlace& place, std::ostream* os) {
  *os << place.name;
}

const MachinePlace kMachinePlaces[] = {
    {"OwnedByAnotherUser", nullptr, 0, false, 0755, true, "{machine} belongs to the user with the id {uid}",
     UninstallerNames::ItsFolder},
    {"BelowAFolderAnotherUserOwns", "ana", 0755, true, 0755, false,
     "{between} belongs to the user with the id {uid}", UninstallerNames::ItsFolder},
    {"GroupWritable", nullptr, 0, false, 0775, false, "the group root can change {machine}",
     UninstallerNames::ItsFolder},
    {"WorldWritable", nullptr, 0, false, 0777, false, "every user can change {machine}",
     UninstallerNames::ItsFolder},
    // As /tmp itself: anyone could make the machine's folders in it first.
    {"StickyAndWorldWritable", nullptr, 0, false, 01777, false, "every user can change {machine}",
     UninstallerNames::MachineFolder},
    // Only the sticky bit keeps others from renaming root's entry in a folder all users may write to.
    {"InAWorldWritableFolderThatIsNotSticky", "shared", 0777, false, 0755, false,
     "every user can change {between}", UninstallerNames::ItsFolder},
    {"InAStickyWorldWritableFolderWithRootsEntry", "shared", 01777, false, 0755, false, "",
     UninstallerNames::ItsFolder},
    {"RootsAllTheWay", nullptr, 0, false, 0755, false, "", UninstallerNames::ItsFolder},
};

}  // namespace

class MachineFolderCheck : public RootMachineRun, public testing::WithParamInterface<MachinePlace> {
 protected:
  void SetUp() override {
    RootMachineRun::SetUp();
    if (IsSkipped()) return;
    const MachinePlace& place = GetParam();
    between_ = place.between ? cases_ / place.between : cases_;
    if (place.between) {
      MakeModeFolder(between_, place.betweenMode);
      if (place.betweenIsOtherUsers) OtherUser().Own(between_);
    }
    root_ = between_ / "machine";
    MakeModeFolder(root_, 0755);
    for (const fs::path& f : {root_ / "drive_c", root_ / "drive_c" / "Program Files", ProductFolderIn(root_)})
      MakeModeFolder(f, 0755);
    PlaceInstallation(ProductFolderIn(root_));
    SetMode(root_, place.machineMode);
    if (place.machineIsOtherUsers) OtherUser().Own(root_);
  }

  fs::path between_;
};

// Root works only in a machine folder that root owns from / down and no other user can change. Elsewhere
// both programs say in a box which folder is not protected and why, end with -1 once it is answered, and
// leave every file and folder as it was; in a sound one the wizard starts and the uninstaller asks its
// question.
TEST_P(MachineFolderCheck, BothProgramsWorkOnlyInAFolderNoOtherUserCanChange) {
  const MachinePlace& place = GetParam();
  const fs::path uninstaller = ProductFolderIn(root_) / "uninstall.exe";
  const std::string problem = Filled(place.problem, root_, between_);
  if (!problem.empty()) {
    ExpectSetupRefuses(SetupRefusal(root_, problem));
    ExpectUninstallerRefuses(uninstaller, place.named == UninstallerNames::ItsFolder
                                              ? UninstallerFolderRefusal(ProductFolderIn(root_), problem)
                                              : UninstallerMachineRefusal(root_, problem));
    return;
  }

  setup_.Start({KV_SETUP_PROGRAM}, ProgramEnvironment(), (temp_ / "setup.log").string());
  const XWindowId page = ExpectPage(1, "the start as root in a sound machine folder");
  Press(page, {"alt+x"});
  ExpectExitCode(setup_, 0, "Exit on the install-mode page");

  const std::vector<HostTreeEntry> before = HostTreeSnapshot(cases_);
  StartUninstaller(uninstaller);
  const XWindowId box = x_->WaitForWindow("Kelvory uninstaller", "");
  EXPECT_EQ(BoxText(box, uninstaller_, "Kelvory uninstaller"), kConfirmation);
  Press(box, {"alt+n"});
  ExpectExitCode(uninstaller_, 0, "No in the uninstaller's question");
  EXPECT_THAT(ReadHostText(temp_ / "uninstaller.log"), HasSubstr("Uninstall cancelled\n"));
  EXPECT_EQ(HostTreeSnapshot(cases_), before) << "the declined uninstaller changed the tree";
}

INSTANTIATE_TEST_SUITE_P(Places, MachineFolderCheck, testing::ValuesIn(kMachinePlaces),
                         [](const testing::TestParamInfo<MachinePlace>& info) { return info.param.name; });

namespace {

// An all-users installation made before root kept its own machine folder: it lies in the machine folder
// of the user who asked (below their home), which the user owns from their home down. The elevated
// installer wrote the product's folder as root; a user may as well have put their own files there.
struct OldInstallation {
  const char* name;
  bool productFolderIsRoots;
};

void PrintTo(const OldInstallation& old, std::ostream* os) {
  *os << old.name;
}

const OldInstallation kOldInstallations[] = {
    {"ProductFolderRootsInTheUsersMachine", true},
    {"EverythingTheUsers", false},
};

}  // namespace

class OldAllUsersInstallation : public RootMachineRun, public testing::WithParamInterface<OldInstallation> {
 protected:
  void SetUp() override {
    RootMachineRun::SetUp();
    if (IsSkipped()) return;
    home_ = cases_ / "ana";
    root_ = home_ / ".local" / "share" / "kelvory-setup";
    for (const fs::path& f : {home_, home_ / ".local", home_ / ".local" / "share", root_, root_ / "drive_c",
                              root_ / "drive_c" / "Program Files"})
      MakeModeFolder(f, 0755);
    OtherUser().Own(home_);
    PlaceInstallation(ProductFolderIn(root_));
    if (!GetParam().productFolderIsRoots) OtherUser().Own(ProductFolderIn(root_));
  }

  fs::path home_;
};

// Run as root, the uninstaller of such an installation refuses because of its own folder before it looks
// at any machine: with the user's machine named, and with none named, where it must not make the
// administrator's default machine folder either.
TEST_P(OldAllUsersInstallation, TheUninstallerRunAsRootRefusesItsFolderAndRemovesNothing) {
  const fs::path folder = ProductFolderIn(root_);
  const std::string sentence = UninstallerFolderRefusal(
      folder, home_.string() + " belongs to the user with the id " + std::to_string(OtherUser::Uid()));
  ExpectUninstallerRefuses(folder / "uninstall.exe", sentence);

  const fs::path defaultMachine = "/var/lib/kelvory-setup";
  const bool existed = fs::exists(defaultMachine);
  const std::vector<HostTreeEntry> defaultBefore = HostTreeSnapshot(defaultMachine);
  ExpectUninstallerRefuses(folder / "uninstall.exe", sentence, false);
  EXPECT_EQ(fs::exists(defaultMachine), existed) << "the uninstaller made or removed " << defaultMachine;
  EXPECT_EQ(HostTreeSnapshot(defaultMachine), defaultBefore) << "the uninstaller changed " << defaultMachine;
}

INSTANTIATE_TEST_SUITE_P(Layouts, OldAllUsersInstallation, testing::ValuesIn(kOldInstallations),
                         [](const testing::TestParamInfo<OldInstallation>& info) { return info.param.name; });
