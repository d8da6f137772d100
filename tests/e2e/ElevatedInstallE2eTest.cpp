#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/fanotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "WizardE2e.h"
#include "support/HostFiles.h"
#include "support/MachineFiles.h"
#include "support/OtherUser.h"
#include "support/PrivateSession.h"
#include "support/ScopedUmask.h"

namespace fs = std::filesystem;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// The paths of a snapshot below its root.
std::vector<std::string> PathsOf(const std::vector<HostTreeEntry>& tree) {
  std::vector<std::string> paths;
  for (const HostTreeEntry& entry : tree) {
    if (entry.path != ".") paths.push_back(entry.path);
  }
  return paths;
}

const char* const kSecondUser = "kvsecond";

// Every name the UI library (Qt 6's X11 platform) may ask the cursor library for: a shape's names a line,
// in the order it tries them; and hand2, which older releases asked for.
const char* const kCursorShapes[] = {
    "left_ptr default top_left_arrow left_arrow",
    "up_arrow",
    "cross",
    "wait watch 0426c94ea35c87780ff01dc239897213",
    "ibeam text xterm",
    "size_ver ns-resize v_double_arrow 00008160000006810000408080010102",
    "size_hor ew-resize h_double_arrow 028006030e0e7ebffc7f7070c0600140",
    "size_bdiag nesw-resize 50585d75b494802d0151028115016902 fcf1c3c7cd4491d801f1e1c78f100000",
    "size_fdiag nwse-resize 38c5dff7c7b8962045400281044508d2 c7088f0f3e6c8088236ef8e1e3e70000",
    "size_all",
    "blank",
    "split_v row-resize sb_v_double_arrow 2870a09082c103050810ffdffffe0204 c07385c7190e701020ff7ffffd08103c",
    "split_h col-resize sb_h_double_arrow 043a9f68147c53184671403ffa811cc5 14fef782d02440884392942c11205230",
    "pointing_hand pointer hand1 e29285e634086352946a0e7090d73106",
    "forbidden not-allowed crossed_circle circle 03b6e0fcb3499374a867c041f52298f0",
    "whats_this help question_arrow 5c6cd98b3f3ebcb1f9c7f1c204630408 d9ce0ab605698f320427677b458ad60b",
    "left_ptr_watch half-busy progress 00000000000000020006000e7e9ffc3f 08e8e1c95fe2fc01f976f1e063a24ccd",
    "openhand fleur 5aca4d189052212118709018842178c0 9d800788f1b08800ae810202380a0822",
    "closedhand grabbing 208530c400c041818281048008011002",
    "dnd-copy copy",
    "dnd-move move",
    "dnd-link link",
    "hand2",
};

std::vector<std::string> CursorNames() {
  std::vector<std::string> names;
  for (const char* shape : kCursorShapes) {
    std::istringstream words(shape);
    for (std::string name; words >> name;) names.push_back(name);
  }
  return names;
}

// A cursor theme "t" in a folder of the asking user's, the user's own: t/index.theme and, in t/cursors, a
// FIFO for each cursor name. Opening a FIFO to read waits until someone opens it to write, so a program
// that takes its cursors from this theme stops at the first one. What is opened below t, and by whom, is
// watched from the theme's making on: the test's own X tools may read the display's resources too.
class TrapTheme {
 public:
  TrapTheme(const fs::path& folder, uid_t uid, gid_t gid) : theme_(folder / "t") {
    fs::create_directories(theme_ / "cursors");
    WriteHostText(theme_ / "index.theme", "[Icon Theme]\nName=t\n");
    for (const std::string& name : CursorNames()) {
      const fs::path fifo = theme_ / "cursors" / name;
      if (mkfifo(fifo.c_str(), 0644) != 0) throw std::runtime_error("cannot make the FIFO " + fifo.string());
    }
    std::vector<fs::path> entries = {theme_};
    for (const auto& entry : fs::recursive_directory_iterator(theme_)) entries.push_back(entry.path());
    for (const fs::path& entry : entries) {
      if (lchown(entry.c_str(), uid, gid) != 0)
        throw std::runtime_error("cannot hand over " + entry.string());
    }
    // Each event comes with a descriptor of what was opened, which must not wait for a FIFO's writer.
    watch_ = fanotify_init(FAN_CLASS_NOTIF | FAN_NONBLOCK | FAN_CLOEXEC, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (watch_ < 0) throw std::runtime_error("cannot watch the theme: " + std::string(std::strerror(errno)));
    for (const fs::path& folder : {theme_, theme_ / "cursors"}) {
      if (fanotify_mark(watch_, FAN_MARK_ADD, FAN_OPEN | FAN_ACCESS | FAN_EVENT_ON_CHILD, AT_FDCWD,
                        folder.c_str()) != 0)
        throw std::runtime_error("cannot watch " + folder.string() + ": " + std::strerror(errno));
    }
  }
  ~TrapTheme() { close(watch_); }
  TrapTheme(const TrapTheme&) = delete;
  TrapTheme& operator=(const TrapTheme&) = delete;

  const fs::path& Folder() const { return theme_; }

  // The theme named from any of the cursor library's icon folders (/usr/share/icons, ~/.icons,
  // /usr/share/pixmaps, ...): up to / first, then down.
  std::string Traversal() const { return "../../../../../../../.." + theme_.string(); }

  // What the process opened or read below t since the theme was made ("t/cursors/left_ptr opened"). A
  // FIFO's opening shows only once it is complete. Read once: the events are gone afterwards.
  std::vector<std::string> Touched(pid_t by) const {
    std::vector<std::string> touched;
    alignas(fanotify_event_metadata) char buffer[8192];
    for (;;) {
      ssize_t n = read(watch_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, n);
           event = FAN_EVENT_NEXT(event, n)) {
        if (event->fd < 0) continue;
        std::error_code ec;
        const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(event->fd), ec);
        close(event->fd);
        if (event->pid != by) continue;
        const std::string what = (event->mask & FAN_OPEN) != 0 ? " opened" : " read";
        touched.push_back(file.lexically_relative(theme_.parent_path()).string() + what);
      }
    }
    return touched;
  }

  // The FIFOs that a reader has open or waits to open. A writer's non-blocking open succeeds only then;
  // it also lets a waiting reader go on, which reads the end of the file.
  std::vector<std::string> HeldFifos() const {
    std::vector<std::string> held;
    for (const std::string& name : CursorNames()) {
      const int fd = open((theme_ / "cursors" / name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      held.push_back("t/cursors/" + name);
      close(fd);
    }
    return held;
  }

 private:
  fs::path theme_;
  int watch_ = -1;
};

// A process as /proc shows it.
struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  uid_t uid = 0;
  unsigned long long start = 0;  // clock ticks after boot
  std::string name;
};

std::vector<ProcessEntry> RunningProcesses() {
  std::vector<ProcessEntry> processes;
  for (const pid_t pid : RunningProcessIds()) {
    const std::string id = std::to_string(pid);
    const std::string stat = ReadHostText("/proc/" + id + "/stat");
    // "pid (name) state parent ..." where the name may hold spaces and parentheses; the start is field 22.
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    struct stat info {};
    if (open == std::string::npos || close == std::string::npos || close < open ||
        ::stat(("/proc/" + id).c_str(), &info) != 0)
      continue;
    ProcessEntry entry;
    entry.pid = pid;
    entry.uid = info.st_uid;
    entry.name = stat.substr(open + 1, close - open - 1);
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int number = 3; fields >> field; ++number) {
      if (number == 4) entry.parent = std::stoi(field);
      if (number == 22) {
        entry.start = std::stoull(field);
        break;
      }
    }
    processes.push_back(entry);
  }
  return processes;
}

}  // namespace

// An ordinary user asks for an installation for all users. pkexec is not run: a stand-in in its place
// records how the setup program would have it start the relaunch, and the test then starts exactly that
// as root, with the environment pkexec gives a program (the asking user's id, nothing of the caller's)
// and a mask that would keep every file from other users. The second user has an account only in the
// user database that nss_wrapper shows the programs the test starts, so no real account is made. The X
// server admits only clients with its cookie, as a desktop's does: the user has a copy of root's own, which
// only the user may read.
class ElevatedInstall : public WizardE2e {
 protected:
  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "needs root: the relaunch runs as root, and the asking user is played by dropping to "
                      "another id";
    displayNeedsCookie_ = true;
    WizardE2e::SetUp();
    const OtherUser user;
    uid_ = OtherUser::Uid();
    gid_ = OtherUser::Gid();
    // The asking user reaches the copies of the programs, the records folder and the home below it.
    fs::permissions(temp_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    home_ = temp_ / kSecondUser;
    fs::create_directory(home_);
    fs::permissions(home_, fs::perms::owner_all);
    user.Own(home_);
    rootHome_ = temp_ / "root-home";
    fs::create_directory(rootHome_);
    fs::permissions(rootHome_, fs::perms::owner_all);
    WriteHostText(temp_ / "passwd", "root:x:0:0:root:" + rootHome_.string() + ":/bin/sh\n" + kSecondUser +
                                        ":x:" + std::to_string(uid_) + ":" + std::to_string(gid_) +
                                        ":Second user:" + home_.string() + ":/bin/sh\n");
    WriteHostText(temp_ / "group",
                  "root:x:0:\n" + std::string(kSecondUser) + ":x:" + std::to_string(gid_) + ":\n");

    // The build folder may lie where the asking user cannot go (under root's home): the programs the
    // user starts are copied to a folder of root's that everyone may read.
    programs_ = temp_ / "programs";
    fs::create_directory(programs_);
    fs::copy_file(KV_SETUP_PROGRAM, programs_ / "kelvory-setup");
    fakes_ = temp_ / "fakes";
    fs::create_directory(fakes_);
    fs::copy_file(KV_RECORD_ARGS, fakes_ / "pkexec");
    records_ = temp_ / "records";
    fs::create_directory(records_);
    user.Own(records_);
    // The asking user's own desktop session, away from the home so that the home shows what root wrote.
    asking_ = temp_ / "asking";
    MakeSessionFolders(asking_);
    cookie_ = asking_ / "xauthority";
    fs::copy_file(xvfb_->Authority(), cookie_);
    user.Own(asking_);

    PlaceProfile(kSecondUser, UserMachine());

    const CommandResult account = LookUpSecondUser();
    if (account.output.find("cannot be preloaded") != std::string::npos)
      GTEST_SKIP() << "nss_wrapper (Debian package libnss-wrapper) is not installed: " << account.output;
    ASSERT_TRUE(account.exitCode == 0 &&
                account.output.starts_with(std::string(kSecondUser) + ":x:" + std::to_string(uid_) + ":"))
        << "nss_wrapper does not show the second user to a program: " << account.output;
  }

  // The user's own machine folder, where root reaches the user's profile.
  fs::path UserMachine() const { return home_ / ".local" / "share" / "kelvory-setup"; }

  // The user database of the test's programs, through nss_wrapper. A sanitizer runtime refuses to run
  // behind a preloaded library unless told the order does not matter, and refuses the C library that
  // nss_wrapper would otherwise load with deep binding.
  std::vector<std::string> WithAccounts(std::vector<std::string> env) const {
    env.push_back("LD_PRELOAD=libnss_wrapper.so");
    env.push_back("NSS_WRAPPER_PASSWD=" + (temp_ / "passwd").string());
    env.push_back("NSS_WRAPPER_GROUP=" + (temp_ / "group").string());
    env.push_back("NSS_WRAPPER_DISABLE_DEEPBIND=1");
    bool asan = false;
    for (std::string& e : env) {
      if (e.starts_with("ASAN_OPTIONS=")) {
        e += ":verify_asan_link_order=0";
        asan = true;
      }
    }
    if (!asan) env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    return env;
  }

  // What a program started with the test's user database finds for the second user.
  CommandResult LookUpSecondUser() const {
    return RunCommand({"getent", "passwd", kSecondUser}, WithAccounts({"PATH=/usr/bin:/bin"}));
  }

  // argv run as the second user, with no supplementary groups.
  std::vector<std::string> AsSecondUser(const std::vector<std::string>& argv) const {
    return AsUser(uid_, gid_, argv);
  }

  // The relaunch as the setup program asks pkexec for it: the display and the language alone pass to root;
  // the user's machine, home and folders do not.
  std::vector<std::string> Relaunch() const {
    return {
        "/usr/bin/env",
        "--chdir=" + programs_.string(),
        "DISPLAY=" + xvfb_->Display(),
        "XAUTHORITY=" + cookie_.string(),
        "LANG=C.UTF-8",
        "QT_QPA_PLATFORM=xcb",
        (programs_ / "kelvory-setup").string(),
        "//allusers",
    };
  }

  // root starts the command as pkexec would: with an environment holding only the asking user's id and
  // root's machine folder (with the test's user database), and a mask of 077.
  void StartAsPkexecWould(const std::vector<std::string>& command) {
    std::vector<std::string> env = {"PKEXEC_UID=" + std::to_string(uid_), "SETUP_ROOT=" + root_.string()};
    // The sanitizer options pass on, as to every program the tests start.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    const ScopedUmask mask(077);
    second_.Start(command, WithAccounts(env), (temp_ / "setup.log").string());
  }

  // The asking user's session with its own machine folder beside it, and the user's cookie.
  std::vector<std::string> AskingEnvironment() const {
    std::vector<std::string> env = SessionEnvironment(asking_, xvfb_->Display(), asking_ / "machine");
    env.push_back("XAUTHORITY=" + cookie_.string());
    return WithAccounts(env);
  }

  // The user's session with the user's real home and the machine folder that goes with it: no SETUP_ROOT
  // and no XDG_DATA_HOME.
  std::vector<std::string> HomeEnvironment() const {
    std::vector<std::string> env;
    for (const std::string& e : SessionEnvironment(asking_, xvfb_->Display(), {})) {
      if (e.starts_with("SETUP_ROOT=") || e.starts_with("XDG_DATA_HOME=")) continue;
      env.push_back(e.starts_with("HOME=") ? "HOME=" + home_.string() : e);
    }
    env.push_back("XAUTHORITY=" + cookie_.string());
    return WithAccounts(env);
  }

  // From the licence page through the summary, Install and Finish, with the launch box on or off; the
  // process ends with 0.
  void InstallFromLicencePage(XWindowId w, const Layout& l, HostProcess& process, const std::string& who,
                              bool launch = false) {
    Press(w, kAcceptAndNext);
    w = ExpectPage(4, "accepting the licence and Next (" + who + ")");
    Press(w, {"alt+n"});
    w = ExpectPage(5, "Next on the destination page (" + who + ")");
    Press(w, {"alt+n"});
    w = ExpectPage(6, "Next on the additional-tasks page (" + who + ")");
    Press(w, {"Tab"});
    EXPECT_EQ(NormalisedText(CopyFocusedText(w, "the summary")), Summary(l.destination, true, true));
    Press(w, {"alt+i"});
    w = ExpectPage(7, "Install on the summary page (" + who + ")");
    w = RunInstallation(w, l, true, true);
    if (launch) {
      Press(w, {"alt+f"});
      ExpectExitCode(process, 0, "Finish with the launch box on (" + who + ")");
    } else {
      Press(w, {"Tab", "space", "alt+f"});
      ExpectExitCode(process, 0, "Finish with the launch box off (" + who + ")");
    }
  }

  // The product's window is the process's, which runs as the second user with that user's own cookie; it
  // ends with 0 once the window is closed.
  void ExpectSecondUsersProduct(XWindowId window, HostProcess& product) {
    struct stat info {};
    ASSERT_EQ(stat(("/proc/" + std::to_string(product.Pid())).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, uid_) << "the product does not run as the second user";
    std::vector<std::string> cookies = EnvironmentOf(product.Pid());
    std::erase_if(cookies, [](const std::string& e) { return !e.starts_with("XAUTHORITY="); });
    EXPECT_THAT(cookies, ElementsAreArray({"XAUTHORITY=" + cookie_.string()}));
    x_->RequestClose(window);
    EXPECT_TRUE(x_->WaitUntilGone("Kelvory 1.0", "")) << "the product's window did not close";
    ExpectExitCode(product, 0, "closing the product's window");
  }

  // The run's folder but for the two machines and the logs.
  std::vector<HostTreeEntry> RestOfTheRun() const {
    std::vector<HostTreeEntry> rest = HostTreeSnapshot(temp_);
    std::erase_if(rest, [](const HostTreeEntry& entry) {
      const std::string top = fs::path(entry.path).begin()->string();
      return top == "machine" || top == kSecondUser || top == "setup.log" || top == "xvfb.log";
    });
    return rest;
  }

  // The file and every folder from it up to the host root are root's and only root may change them; a
  // sticky folder that others may write into is allowed above the machine folder alone.
  void ExpectRootsAlone(const fs::path& file) const {
    struct stat info {};
    ASSERT_EQ(lstat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_uid, 0u) << file;
    EXPECT_EQ(info.st_mode & (S_IWGRP | S_IWOTH), 0u) << file;
    for (fs::path folder = file.parent_path();; folder = folder.parent_path()) {
      SCOPED_TRACE(folder.string());
      ASSERT_EQ(lstat(folder.c_str(), &info), 0);
      EXPECT_TRUE(S_ISDIR(info.st_mode));
      EXPECT_EQ(info.st_uid, 0u);
      const bool aboveMachine = root_.string().starts_with(folder.string()) && folder != root_;
      if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        EXPECT_TRUE(aboveMachine && (info.st_mode & S_ISVTX) != 0) << "others may change it";
      }
      if (folder == folder.root_path()) break;
    }
  }

  uid_t uid_ = 0;
  gid_t gid_ = 0;
  fs::path home_, rootHome_, programs_, fakes_, records_, asking_, cookie_;
};

TEST_F(ElevatedInstall, AllUsersRelaunchRunAsPkexecWouldRunItKeepsRootsFilesAndTheUsersProfileApart) {
  const Layout l = AllUsersLayout(kSecondUser);
  const std::string log = (temp_ / "setup.log").string();

  // 1. The asking user presses "Install for all users"; the stand-in pkexec writes down what it was given.
  std::vector<std::string> asking = AskingEnvironment();
  for (std::string& e : asking) {
    if (e.starts_with("PATH=")) e = "PATH=" + fakes_.string() + ":/usr/local/bin:/usr/bin:/bin";
  }
  const fs::path record = records_ / "pkexec.txt";
  asking.push_back("KV_RECORD_OUT=" + record.string());
  setup_.Start(AsSecondUser({(programs_ / "kelvory-setup").string()}), asking, log);
  XWindowId w = ExpectPage(1, "the start as the second user");
  Press(w, {"alt+a"});
  ExpectExitCode(setup_, 0, "\"Install for all users\" (Alt+A) as the second user");
  const std::vector<std::string> recorded = Lines(ReadHostText(record));
  ASSERT_FALSE(recorded.empty()) << "the stand-in pkexec was not started\n" << Diagnostics();
  std::vector<std::string> args;
  for (const std::string& line : recorded) {
    if (line.starts_with("arg=")) args.push_back(line.substr(4));
  }
  EXPECT_THAT(recorded, testing::Contains("uid=" + std::to_string(uid_)));
  // pkexec stays in the caller's session, where its agent can ask on the caller's terminal.
  EXPECT_THAT(recorded, testing::Contains("sid=0"));
  ASSERT_THAT(args, ElementsAreArray(Relaunch()));

  // 2. root runs what pkexec would run: the recorded command.
  ASSERT_THAT(PathsOf(HostTreeSnapshot(home_)), testing::IsEmpty());
  const auto restBefore = RestOfTheRun();
  StartAsPkexecWould(args);
  // Root reaches the display with the cookie it read with the user's rights.
  w = ExpectPage(2, "the relaunch started as pkexec starts it");
  Press(w, {"alt+n"});
  w = ExpectPage(3, "Next on the licence-language page of the elevated process");
  InstallFromLicencePage(w, l, second_, "the elevated process", true);
  // The finish page started the product as the asking user, with that user's own cookie.
  {
    const XWindowId window = x_->WaitForWindow("Kelvory 1.0", "");
    ASSERT_NE(window, 0u) << "the product started on the finish page shows no window\n" << Diagnostics();
    HostProcess product;
    AdoptWindowProcess(window, product);
    ExpectSecondUsersProduct(window, product);
  }
  ExpectInstalledFiles(l, true, true);
  // The relaunch's working folder, the asking user's session and records, root's home: as they were.
  EXPECT_EQ(RestOfTheRun(), restBefore);

  // 3. What root made is root's alone; the mask did not narrow the modes.
  ExpectRootsAlone(Host(l.destination + "\\uninstall.exe"));
  const std::vector<HostTreeEntry> machine = HostTreeSnapshot(root_);
  for (const HostTreeEntry& entry : machine) {
    if (entry.path == ".") continue;  // the test's own
    SCOPED_TRACE(entry.path);
    EXPECT_EQ(entry.uid, 0u);
    EXPECT_EQ(ModeText(entry.mode), S_ISDIR(entry.mode) || entry.path.ends_with(".exe") ? "0755" : "0644");
    EXPECT_TRUE(S_ISDIR(entry.mode) || S_ISREG(entry.mode));
  }
  // Nothing but the installation, its shortcuts for everyone and the machine's layout (this product
  // writes no registry value); no profile of the asking user.
  EXPECT_THAT(PathsOf(machine),
              ElementsAreArray<std::string>({
                  "drive_c",
                  "drive_c/Program Files",
                  "drive_c/Program Files/Kelvory",
                  "drive_c/Program Files/Kelvory/kelvory.chm",
                  "drive_c/Program Files/Kelvory/kelvory.dat",
                  "drive_c/Program Files/Kelvory/kelvory.exe",
                  "drive_c/Program Files/Kelvory/uninstall.dat",
                  "drive_c/Program Files/Kelvory/uninstall.exe",
                  "drive_c/ProgramData",
                  "drive_c/ProgramData/Microsoft",
                  "drive_c/ProgramData/Microsoft/Windows",
                  "drive_c/ProgramData/Microsoft/Windows/Start Menu",
                  "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs",
                  "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kelvory.lnk",
                  "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Uninstall Kelvory.lnk",
                  "drive_c/Users",
                  "drive_c/Users/Public",
                  "drive_c/Users/Public/Desktop",
                  "drive_c/Users/Public/Desktop/Kelvory.lnk",
                  "drive_c/Windows",
                  "drive_c/Windows/System32",
                  "drive_c/Windows/System32/cmd.exe",
              }));
  // The INI lies in the asking user's own machine, made there as that user, beside the profile folders the
  // layout of root's machine made for the user; nothing else in the home.
  const std::vector<HostTreeEntry> home = HostTreeSnapshot(home_);
  const std::string profile = ".local/share/kelvory-setup/drive_c/Users/" + std::string(kSecondUser);
  EXPECT_THAT(PathsOf(home), ElementsAreArray<std::string>({
                                 ".local",
                                 ".local/share",
                                 ".local/share/kelvory-setup",
                                 ".local/share/kelvory-setup/drive_c",
                                 ".local/share/kelvory-setup/drive_c/Users",
                                 profile,
                                 profile + "/AppData",
                                 profile + "/AppData/Local",
                                 profile + "/AppData/Local/Kelvory",
                                 profile + "/AppData/Local/Kelvory/kelvory.ini",
                                 profile + "/AppData/Roaming",
                                 profile + "/AppData/Roaming/Microsoft",
                                 profile + "/AppData/Roaming/Microsoft/Windows",
                                 profile + "/AppData/Roaming/Microsoft/Windows/Start Menu",
                                 profile + "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
                                 profile + "/Desktop",
                             }));
  for (const HostTreeEntry& entry : home) {
    SCOPED_TRACE(entry.path);
    EXPECT_EQ(entry.uid, uid_);
    EXPECT_EQ(entry.gid, gid_);
  }

  // The asking user runs the product that root installed.
  {
    HostProcess product;
    product.Start(AsSecondUser({Host(l.destination + "\\kelvory.exe").string()}), AskingEnvironment(), log);
    const XWindowId window = x_->WaitForWindow("Kelvory 1.0", "");
    ASSERT_NE(window, 0u) << "the second user could not run the installed product\n" << Diagnostics();
    EXPECT_EQ(x_->WindowPid(window), product.Pid());
    ExpectSecondUsersProduct(window, product);
  }

  // 4. root's uninstaller, run as root on root's machine. The user's own installation ("for me only")
  // would lie in the very folder that holds the all-users INI, C:\Users\<name>\AppData\Local\Kelvory,
  // and its INI would be that same file: root's uninstall comes first, so that what it removes from the
  // user's profile is the all-users installation's alone, and the user's own installation afterwards
  // shows that what root left in the user's machine is the user's to use.
  const std::vector<HostTreeEntry> homeBeforeUninstall = HostTreeSnapshot(home_);
  HostProcess uninstaller;
  uninstaller.Start({Host(l.destination + "\\uninstall.exe").string()}, WithAccounts(SetupEnvironment()),
                    log);
  const XWindowId box = x_->WaitForWindow("Kelvory uninstaller", "");
  ASSERT_NE(box, 0u) << "the uninstaller asked nothing\n" << Diagnostics();
  Press(box, {"alt+y"});
  ExpectExitCode(uninstaller, 0, "Yes in the uninstaller's box");
  EXPECT_THAT(FilesOnDriveC(), ElementsAreArray<std::string>({"drive_c/Windows/System32/cmd.exe"}));
  EXPECT_FALSE(fs::exists(Host(l.destination))) << "the uninstaller left its folder";
  std::vector<HostTreeEntry> homeLeft = homeBeforeUninstall;
  std::erase_if(homeLeft, [&](const HostTreeEntry& entry) {
    return entry.path.starts_with(profile + "/AppData/Local/Kelvory");
  });
  ASSERT_EQ(homeLeft.size() + 2, homeBeforeUninstall.size());
  EXPECT_THAT(HostTreeSnapshot(home_), ElementsAreArray(homeLeft));

  // 5. The user installs for themselves, in their own machine folder, with the folders root made there.
  const Layout mine = CurrentUserLayout(kSecondUser);
  setup_.Start(AsSecondUser({(programs_ / "kelvory-setup").string()}), HomeEnvironment(), log);
  w = ExpectPage(1, "the second user's own start");
  Press(w, {"alt+m"});
  w = ExpectPage(2, "\"Install for me only\" as the second user");
  Press(w, {"alt+n"});
  w = ExpectPage(3, "Next on the licence-language page as the second user");
  InstallFromLicencePage(w, mine, setup_, "the second user's own install");
  ExpectInstalledFiles(mine, true, true);
  for (const HostTreeEntry& entry : HostTreeSnapshot(home_)) {
    SCOPED_TRACE(entry.path);
    EXPECT_EQ(entry.uid, uid_);
  }
  EXPECT_THAT(FilesOnDriveC(), ElementsAreArray<std::string>({"drive_c/Windows/System32/cmd.exe"}))
      << "the user's own installation reached root's machine";
}

// Where the asker's display names a file to root.
enum class DisplayNaming {
  CursorThemeResource,  // Xcursor.theme in the display's resources, which the cursor library reads
  ResourceInclude,      // an #include line in the display's resources, which Xlib follows as it reads them
  CursorThemeSetting,  // Gtk/CursorThemeName among the display's XSETTINGS, which Qt hands the cursor library
};

struct DisplayNamingCase {
  const char* name;
  DisplayNaming naming;
};
void PrintTo(const DisplayNamingCase& c, std::ostream* os) {
  *os << c.name;
}

// Any client of the asker's display may set its resources and serve its settings, so whatever they name is
// the asker's to choose. The elevated run shows its wizard there and the pointer moves over it; root opens
// nothing below the theme folder they name, and the wizard goes on answering.
class ElevatedDisplayNames : public ElevatedInstall, public testing::WithParamInterface<DisplayNamingCase> {
 protected:
  void TearDown() override {
    xsettingsd_.Stop();
    ElevatedInstall::TearDown();
  }

  // Puts the name on the display the case's way; returns once the display holds it.
  void Serve(const std::string& name) {
    switch (GetParam().naming) {
      case DisplayNaming::CursorThemeResource: {
        const fs::path file = temp_ / "resources";
        WriteHostText(file, "Xcursor.theme: " + name + "\n");
        const CommandResult merged =
            RunCommand({"xrdb", "-nocpp", "-merge", file.string()}, x_->Environment());
        if (merged.exitCode != 0) throw StepFailure("xrdb could not merge the resources: " + merged.output);
        // What root's Xlib reads is the display's property itself.
        if (x_->RootText("RESOURCE_MANAGER").find("Xcursor.theme:\t" + name + "\n") == std::string::npos)
          throw StepFailure("the display does not hold Xcursor.theme; its resources:\n" +
                            x_->RootText("RESOURCE_MANAGER"));
        return;
      }
      case DisplayNaming::ResourceInclude: {
        // xrdb leaves out # lines unless its preprocessor reads the file on the asker's side; a client that
        // writes the property itself keeps the line for whoever reads the resources.
        const std::string resources = "#include \"" + name + "\"\n";
        x_->SetRootText("RESOURCE_MANAGER", resources);
        if (x_->RootText("RESOURCE_MANAGER") != resources)
          throw StepFailure("the display does not hold the #include line");
        return;
      }
      case DisplayNaming::CursorThemeSetting: {
        const fs::path config = temp_ / "xsettingsd.conf";
        WriteHostText(config, "Gtk/CursorThemeName \"" + name + "\"\n");
        if (xsettingsd_.Pid() <= 0) {
          xsettingsd_.Start({"xsettingsd", "-c", config.string()}, x_->Environment(),
                            (temp_ / "xsettingsd.log").string());
        } else {
          kill(xsettingsd_.Pid(), SIGHUP);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (x_->SelectionOwnerBytes("_XSETTINGS_S0", "_XSETTINGS_SETTINGS").find(name) ==
               std::string::npos) {
          if (std::chrono::steady_clock::now() >= deadline)
            throw StepFailure("xsettingsd did not serve Gtk/CursorThemeName \"" + name + "\"; its log:\n" +
                              ReadHostText(temp_ / "xsettingsd.log"));
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return;
      }
    }
  }

  HostProcess xsettingsd_;
};

TEST_P(ElevatedDisplayNames, RootOpensNothingTheyNameAndTheWizardKeepsAnswering) {
  const TrapTheme theme(home_, uid_, gid_);
  const bool setting = GetParam().naming == DisplayNaming::CursorThemeSetting;
  const std::string name = GetParam().naming == DisplayNaming::ResourceInclude
                               ? (theme.Folder() / "index.theme").string()
                               : theme.Traversal();
  Serve(name);
  // The destination page's folder edit (Form4: 14, 49 + 104, 387 by 21), where the pointer takes the text
  // cursor's shape.
  const int editX = 200, editY = 163;
  try {
    StartAsPkexecWould(Relaunch());
    XWindowId w = ExpectPage(2, "the relaunch started as pkexec starts it");
    MovePointer(w, 10, 10);
    MovePointer(w, 150, 68);  // the language box (Form2: 66, 57, 200 by 22)
    Press(w, {"alt+n"});
    w = ExpectPage(3, "the pointer's moves over the licence-language page and Next");
    Press(w, kAcceptAndNext);
    w = ExpectPage(4, "accepting the licence and Next");
    MovePointer(w, 10, 10);
    MovePointer(w, editX, editY);
    if (setting) {
      // Qt takes the setting's theme when the setting changes (at the start only when the system's own
      // themes lack a cursor): the asker changes it while the wizard runs.
      Serve("../" + name);
      MovePointer(w, 10, 10);
      MovePointer(w, editX, editY);
    }
    Press(w, {"alt+n"});
    w = ExpectPage(5, "the pointer's moves over the destination page and its folder edit, and Next");
    Press(w, {"alt+x"});
    ExpectExitCode(second_, 0, "Exit on the additional-tasks page");
  } catch (const StepFailure& failure) {
    ADD_FAILURE() << failure.what();
  }
  EXPECT_THAT(theme.Touched(second_.Pid()), IsEmpty())
      << "root opened what the display named, below " << theme.Folder();
  EXPECT_THAT(theme.HeldFifos(), IsEmpty())
      << "root waits to open a FIFO of the theme the display named, and its wizard with it";
}

INSTANTIATE_TEST_SUITE_P(
    ResourcesAndSettings, ElevatedDisplayNames,
    testing::Values(DisplayNamingCase{"CursorThemeResource", DisplayNaming::CursorThemeResource},
                    DisplayNamingCase{"ResourceInclude", DisplayNaming::ResourceInclude},
                    DisplayNamingCase{"CursorThemeSetting", DisplayNaming::CursorThemeSetting}),
    [](const testing::TestParamInfo<DisplayNamingCase>& info) { return std::string(info.param.name); });

// A display that admits root's local clients without a cookie (xhost +si:localuser:root, as a desktop may
// to let administrators' tools show windows) lets a session bus launcher that root starts reach it, and
// such a launcher stays as long as the display does. The run leaves nothing of root's running: neither a
// process that carries the run's machine in its environment nor a bus of root's that it started.
TEST_F(ElevatedInstall, TheElevatedRunLeavesNoProcessOfRootsBehind) {
  const CommandResult admitted = RunCommand({"xhost", "+si:localuser:root"}, x_->Environment());
  ASSERT_EQ(admitted.exitCode, 0) << "xhost could not admit root's local clients: " << admitted.output;
  std::set<std::pair<pid_t, unsigned long long>> before;
  for (const ProcessEntry& p : RunningProcesses()) before.insert({p.pid, p.start});

  StartAsPkexecWould(Relaunch());
  const XWindowId w = ExpectPage(2, "the relaunch started as pkexec starts it");
  Press(w, {"alt+x"});
  ExpectExitCode(second_, 0, "Exit on the licence-language page of the elevated process");

  // What is left once the run had a moment to end: every process that outlived its parent is handed to
  // this one, so what descends from it and was not there before came from the run.
  std::vector<pid_t> left;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    left = ProcessesOfTheRun();
    const std::vector<ProcessEntry> now = RunningProcesses();
    std::map<pid_t, pid_t> parents;
    for (const ProcessEntry& p : now) parents[p.pid] = p.parent;
    const auto ours = [&](pid_t pid) {
      for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        pid = parents.contains(pid) ? parents[pid] : 0;
        if (pid == getpid()) return true;
      }
      return false;
    };
    for (const ProcessEntry& p : now) {
      if (p.uid == 0 && (p.name == "dbus-launch" || p.name == "dbus-daemon") &&
          !before.contains({p.pid, p.start}) && ours(p.pid) && std::ranges::find(left, p.pid) == left.end())
        left.push_back(p.pid);
    }
    if (left.empty() || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::vector<std::string> described;
  for (const pid_t pid : left) described.push_back(std::to_string(pid) + ": " + CommandLineOf(pid));
  EXPECT_THAT(described, IsEmpty()) << "processes of root's that the elevated run left running";
  for (const pid_t pid : left) kill(pid, SIGKILL);
}

// A user on a Wayland desktop may hand root a Wayland platform and a socket of any folder to connect to.
// Root shows the wizard on the display's X server instead, and connects to no socket the user named.
TEST_F(ElevatedInstall, TheElevatedRunUsesTheXDisplayWhateverWaylandItIsHanded) {
  // Where a compositor's socket would lie: the asking user's runtime folder.
  const fs::path socketPath = asking_ / "runtime" / "wayland-0";
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0) << std::strerror(errno);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
      << std::strerror(errno);
  ASSERT_EQ(listen(listener, 4), 0) << std::strerror(errno);

  std::vector<std::string> command = Relaunch();
  const auto platform = std::ranges::find(command, "QT_QPA_PLATFORM=xcb");
  ASSERT_NE(platform, command.end());
  *platform = "QT_QPA_PLATFORM=wayland";
  command.insert(platform + 1, "WAYLAND_DISPLAY=" + socketPath.string());
  try {
    StartAsPkexecWould(command);
    const XWindowId w = ExpectPage(2, "the relaunch started with a Wayland platform and socket");
    Press(w, {"alt+x"});
    ExpectExitCode(second_, 0, "Exit on the licence-language page of the elevated process");
  } catch (const StepFailure& failure) {
    ADD_FAILURE() << failure.what();
  }
  EXPECT_LT(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC), 0)
      << "root connected to the socket the user named";
  close(listener);
}
