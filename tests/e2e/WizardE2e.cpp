/*
 * Drives the setup program's wizard from start to finish on a private X server and emulated
 * machine, and checks what it shows and writes. The free functions build the expected summary, log
 * and record lines from one Layout, so a test compares screen text or decoded files with lines
 * made from the same folders. SetUp prepares the run folder, the machine root, the session
 * folders, Xvfb and the XDriver; each step helper then waits for a page or presses keys and throws
 * StepFailure with Diagnostics() when the step does not happen. TearDown stops the known
 * processes, kills the remaining ones that carry this run's SETUP_ROOT, and reaps the children
 * handed to it. Host() maps Windows paths to host paths, checking placed profiles first.
 */
#include "WizardE2e.h"

#include <dirent.h>
#include <gmock/gmock.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <thread>

#include "support/HostFiles.h"
#include "support/MachineFiles.h"
#include "support/PrivateSession.h"
#include "util/RecordKey.h"

namespace fs = std::filesystem;
using testing::ElementsAreArray;

// For "me only", the destination and the INI folder are the same LOCALAPPDATA folder; for user
// "ann" both are C:\Users\ann\AppData\Local\Kelvory.
Layout CurrentUserLayout(const std::string& user) {
  const std::string profile = "C:\\Users\\" + user;
  return {profile + "\\AppData\\Local\\Kelvory", profile + "\\AppData\\Local\\Kelvory", profile + "\\Desktop",
          profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs", false};
}

// The programs go under Program Files, while the INI folder stays in the requesting user's local
// app data.
Layout AllUsersLayout(const std::string& user) {
  return {"C:\\Program Files\\Kelvory", "C:\\Users\\" + user + "\\AppData\\Local\\Kelvory",
          "C:\\Users\\Public\\Desktop", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs", true};
}

// Three lines joined by LF with no final break, so tests compare it with normalised copied text.
std::string Summary(const std::string& destination, bool desktop, bool startMenu) {
  return "Destination folder: " + destination + "\nCreate a desktop shortcut: " + (desktop ? "Yes" : "No") +
         "\nCreates a shortcut directly in the Start Menu's programs list: " + (startMenu ? "Yes" : "No");
}

// Order matters, since callers match with ElementsAreArray: the four files, the desktop link, the
// two menu links, then the completion line. With no shortcuts the log has five lines, and with
// both it has eight.
std::vector<std::string> ExpectedLog(const Layout& l, bool desktop, bool startMenu) {
  std::vector<std::string> log = {
      "Saving file:" + l.destination + "\\kelvory.exe", "Saving file:" + l.iniFolder + "\\kelvory.ini",
      "Saving file:" + l.destination + "\\kelvory.chm", "Saving file:" + l.destination + "\\uninstall.exe"};
  if (desktop) log.push_back("Shortcut created:" + l.desktop + "\\Kelvory.lnk");
  if (startMenu) {
    log.push_back("Shortcut created:" + l.programs + "\\Kelvory.lnk");
    log.push_back("Shortcut created:" + l.programs + "\\Uninstall Kelvory.lnk");
  }
  log.push_back("This process has been successfully completed");
  return log;
}

// Mirrors ExpectedLog's order as RESOURCE/RESOURCEINI and LNKFILE entries, then three trailing
// entries; with both shortcuts that is 8 + 3 + 3 = 14 lines.
std::vector<std::string> ExpectedUninstallRecord(const Layout& l, bool desktop, bool startMenu) {
  std::vector<std::string> lines = {"SOFTWARENAME=Kelvory",
                                    "SOFTWAREVERSION=1.0",
                                    std::string("INSTALLFORALLUSERS=") + (l.allUsers ? "True" : "False"),
                                    "INSTALLDIRECTORY=" + l.destination,
                                    "RESOURCE=" + l.destination + "\\kelvory.exe",
                                    "RESOURCEINI=" + l.iniFolder + "\\kelvory.ini",
                                    "RESOURCE=" + l.destination + "\\kelvory.chm",
                                    "RESOURCE=" + l.destination + "\\uninstall.exe"};
  if (desktop) lines.push_back("LNKFILE=" + l.desktop + "\\Kelvory.lnk");
  if (startMenu) {
    lines.push_back("LNKFILE=" + l.programs + "\\Kelvory.lnk");
    lines.push_back("LNKFILE=" + l.programs + "\\Uninstall Kelvory.lnk");
  }
  lines.push_back("FILE=kelvory.dat");
  lines.push_back(std::string("REGKEYHOME=") + (l.allUsers ? "allusers" : "meonly") + ";Software\\Kelvory");
  lines.push_back("DIRECTORY=" + l.destination);
  return lines;
}

// The same header as the uninstall record plus REGKEYHOME: always five lines.
std::vector<std::string> ExpectedInstallRecord(const Layout& l) {
  return {"SOFTWARENAME=Kelvory", "SOFTWAREVERSION=1.0",
          std::string("INSTALLFORALLUSERS=") + (l.allUsers ? "True" : "False"),
          "INSTALLDIRECTORY=" + l.destination,
          std::string("REGKEYHOME=") + (l.allUsers ? "allusers" : "meonly") + ";Software\\Kelvory"};
}

// The loop runs while start <= size so a last line without a break is still taken. For example,
// "a\r\nb\n" gives "a","b"; "a\n\nb" gives "a","","b"; and "" gives nothing.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Drops only the empty piece after a final break; inner empty lines stay.
    if (!(end == text.size() && line.empty())) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

const std::vector<std::string> kAcceptAndNext = {"alt+a", "Tab", "Tab", "Tab", "Tab", "space"};

// Built once. at() throws std::out_of_range for any number outside 1..8.
const WizardPage& PageOf(int number) {
  static const std::map<int, WizardPage> pages = {
      {1, {1, "Kelvory installer", "Form1", "the install-mode page (Form1)"}},
      {2, {2, "Kelvory version 1.0", "Form2", "the licence-language page (Form2)"}},
      {3, {3, "Setup Kelvory 1.0", "Form3", "the licence page (Form3)"}},
      {4, {4, "Setup Kelvory 1.0", "Form4", "the destination page (Form4)"}},
      {5, {5, "Setup Kelvory 1.0", "Form5", "the additional-tasks page (Form5)"}},
      {6, {6, "Setup Kelvory 1.0", "Form6", "the summary page (Form6)"}},
      {7, {7, "Setup Kelvory 1.0", "Form7", "the installing page (Form7)"}},
      {8, {8, "Setup Kelvory 1.0", "Form8", "the finish page (Form8)"}},
  };
  return pages.at(number);
}

void WizardE2e::SetUp() {
  // Processes that the setup program starts in sessions of their own become our children when their
  // parent ends, so TearDown can reap them and a test can read their exit codes.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  // root_ is set before anything that reads it; until then ProcessesOfTheRun finds nothing.
  temp_ = folder_.Host();
  root_ = temp_ / "machine";
  fs::create_directories(root_);
  MakeSessionFolders(temp_);
  xvfb_ = std::make_unique<XvfbServer>();
  // An empty authority path means the server runs without a cookie file.
  xvfb_->Start((temp_ / "xvfb.log").string(), displayNeedsCookie_ ? (temp_ / "display.xauth").string() : "");
  x_ = std::make_unique<XDriver>(xvfb_->Display(), xvfb_->Authority());
  fs::create_directories(KV_E2E_SCREENSHOT_DIR);
}

void WizardE2e::TearDown() {
  // The processes end before the display they draw on goes away.
  setup_.Stop();
  second_.Stop();
  EndStrayProcesses();
  x_.reset();
  if (xvfb_) xvfb_->Stop();
  // Collect whatever was handed to us late.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // waitpid(-1, WNOHANG) returns a child's pid (loop again at once), 0 while children are still
  // running (sleep 20 ms), or -1 once none are left. The two-second deadline bounds the wait
  // either way.
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(-1, &status, WNOHANG);
    if (r < 0 || std::chrono::steady_clock::now() >= deadline) break;
    if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A failed test keeps its folder with the logs, xvfb.log and machine for inspection.
  if (HasFailure()) {
    folder_.Keep();
    std::cout << "kept the run's folder for inspection: " << temp_ << "\n";
  }
}

void WizardE2e::EndStrayProcesses() {
  // The list is read afresh each round, because a killed process may have started another one
  // before dying. At most three rounds, with 100 ms each for the kills to land.
  for (int round = 0; round < 3; ++round) {
    const std::vector<pid_t> stray = ProcessesOfTheRun();
    if (stray.empty()) return;
    for (const pid_t pid : stray) kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Every process still carrying this run's machine in its environment was started by this run.
std::vector<pid_t> WizardE2e::ProcessesOfTheRun() const {
  std::vector<pid_t> found;
  // Without this check the marker would be "SETUP_ROOT=" followed by an empty path.
  if (root_.empty()) return found;
  const std::string marker = "SETUP_ROOT=" + root_.string();
  for (const pid_t pid : RunningProcessIds()) {
    // The test process is excluded so SIGKILL never targets the test itself.
    if (pid == getpid()) continue;
    const std::vector<std::string> env = EnvironmentOf(pid);
    // Whole-entry match: a run rooted at /tmp/a/machine does not catch a process whose entry is
    // SETUP_ROOT=/tmp/a/machine2.
    if (std::ranges::find(env, marker) != env.end()) found.push_back(pid);
  }
  return found;
}

// Only all-digit names under /proc are process folders; ".", ".." and "self" are rejected. If
// /proc cannot be opened, the list is empty.
std::vector<pid_t> RunningProcessIds() {
  std::vector<pid_t> pids;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      const std::string name = e->d_name;
      if (name.find_first_not_of("0123456789") == std::string::npos) pids.push_back(std::stoi(name));
    }
    closedir(proc);
  }
  return pids;
}

std::vector<std::string> WizardE2e::SetupEnvironment() const {
  std::vector<std::string> env = SessionEnvironment(temp_, xvfb_->Display(), root_);
  // XAUTHORITY is added only when the server was started with an authority file.
  if (!xvfb_->Authority().empty()) env.push_back("XAUTHORITY=" + xvfb_->Authority());
  return env;
}

void WizardE2e::StartSetup(const std::vector<std::string>& args) {
  StartSetup(args, SetupEnvironment());
}

void WizardE2e::StartSetup(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  // argv[0] is the setup program's path; the test's arguments follow.
  std::vector<std::string> argv = {KV_SETUP_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  // The output goes to setup.log, whose tail Diagnostics() reports.
  setup_.Start(argv, env, (temp_ / "setup.log").string());
}

XWindowId WizardE2e::ExpectPage(int number, const std::string& after) {
  const WizardPage& page = PageOf(number);
  const XWindowId window = x_->WaitForWindow(page.caption, page.role);
  // WaitForWindow returns 0 when no matching window appeared.
  if (window == 0)
    throw StepFailure("expected " + page.description + " after " + after + "\n" + Diagnostics());
  // Screenshots are named suite.test-NN-role.png. Parameterised names such as
  // "FirstSixPages/ExitOnPage.x/Form3" contain '/', so those are replaced to keep the file in one
  // folder. The third shot of a test is "03".
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  char index[16];
  std::snprintf(index, sizeof index, "%02d", ++shots_);
  x_->Screenshot(
      window, (fs::path(KV_E2E_SCREENSHOT_DIR) / (name + "-" + index + "-" + page.role + ".png")).string());
  return window;
}

void WizardE2e::ExpectPageGone(int number, const std::string& after) {
  const WizardPage& page = PageOf(number);
  // WaitUntilGone reports false when the window is still there at its timeout.
  if (!x_->WaitUntilGone(page.caption, page.role))
    throw StepFailure("expected " + page.description + " to close after " + after + "\n" + Diagnostics());
}

void WizardE2e::Press(XWindowId window, const std::vector<std::string>& chords) {
  if (!x_->PressKeys(window, chords)) {
    std::string keys;
    for (const std::string& c : chords) keys += " " + c;
    throw StepFailure("xdotool could not press" + keys + " on window " + std::to_string(window) + "\n" +
                      Diagnostics());
  }
}

std::string WizardE2e::CopyFocusedText(XWindowId window, const std::string& what) {
  Press(window, {"ctrl+a", "ctrl+c"});
  // Success is judged by a change from the last copied text. Two consecutive copies of identical
  // text therefore throw, even when the control really holds that text.
  const std::string text = x_->WaitForClipboardChange(clipboard_);
  if (text == clipboard_)
    throw StepFailure("copying " + what + " put no new text on the clipboard\n" + Diagnostics());
  clipboard_ = text;
  return text;
}

std::string WizardE2e::CopyFocusedTextUntil(XWindowId window, const std::string& what,
                                            const std::string& needle,
                                            const std::vector<std::string>& leadKeys,
                                            std::chrono::milliseconds timeout) {
  // Each round presses leadKeys and then Ctrl+A, Ctrl+C, waiting up to 500 ms for a change. Unlike
  // CopyFocusedText, an unchanged clipboard is not an error here, and clipboard_ follows every
  // round. The deadline is checked after a round, so at least one copy is made even with a zero
  // timeout.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<std::string> keys = leadKeys;
  keys.insert(keys.end(), {"ctrl+a", "ctrl+c"});
  for (;;) {
    Press(window, keys);
    clipboard_ = x_->WaitForClipboardChange(clipboard_, std::chrono::milliseconds(500));
    if (clipboard_.find(needle) != std::string::npos) return clipboard_;
    if (std::chrono::steady_clock::now() >= deadline)
      throw StepFailure(what + " never showed \"" + needle + "\"; the last copy held:\n" + clipboard_ + "\n" +
                        Diagnostics());
  }
}

void WizardE2e::TypeText(XWindowId window, const std::string& text) {
  if (!x_->Type(window, text)) throw StepFailure("xdotool could not type \"" + text + "\"\n" + Diagnostics());
}

void WizardE2e::MovePointer(XWindowId window, int x, int y) {
  if (!x_->MovePointer(window, x, y))
    throw StepFailure("xdotool could not move the pointer to " + std::to_string(x) + "," + std::to_string(y) +
                      " on window " + std::to_string(window) + "\n" + Diagnostics());
}

void WizardE2e::ExpectExitCode(HostProcess& process, int code, const std::string& after) {
  const std::optional<int> status = process.WaitExit(std::chrono::seconds(15));
  // Exit statuses carry only 8 bits, so code -1 is matched as 255. A timeout, a signal death or
  // any other code fails.
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != (code & 0xFF))
    throw StepFailure("expected the setup program to end with exit code " + std::to_string(code) + " after " +
                      after + ", it shows " + DescribeWaitStatus(status) + "\n" + Diagnostics());
}

void WizardE2e::AdoptWindowProcess(XWindowId window, HostProcess& process) {
  // The pid comes from the window's _NET_WM_PID; 0 or less means the window names none.
  const pid_t pid = x_->WindowPid(window);
  if (pid <= 0) throw StepFailure("the window " + std::to_string(window) + " names no process (_NET_WM_PID)");
  process.Adopt(pid);
}

XWindowId WizardE2e::RunInstallation(XWindowId installing, const Layout& l, bool desktop, bool startMenu) {
  // The log memo and Next are the page's only focusable controls, so Tab alternates between them;
  // the copy holds the log once Tab has landed in the memo and the run has written its last line.
  const std::string log = CopyFocusedTextUntil(installing, "the installing page's log",
                                               "This process has been successfully completed", {"Tab"});
  // Matched line by line and in order against the log built from the same layout and choices.
  EXPECT_THAT(Lines(NormalisedText(log)), ElementsAreArray(ExpectedLog(l, desktop, startMenu)));
  // The page is already open; this call only records a screenshot of the finished run.
  ExpectPage(7, "the end of the install run");  // a picture of the finished run
  Press(installing, {"alt+n"});
  return ExpectPage(8, "Next on the installing page");
}

void WizardE2e::ExpectLink(const std::string& link, const std::string& target,
                           const std::string& workingFolder) {
  SCOPED_TRACE(link);
  // Failing ASSERTs return from ExpectLink only, and the trace names the link in every message.
  ASSERT_TRUE(fs::is_regular_file(Host(link))) << "shortcut missing: " << link;
  const auto fields = ReadLinkFields(Host(link));
  ASSERT_TRUE(fields.contains("Local path")) << "lnkinfo shows no local path for " << link;
  EXPECT_EQ(fields.at("Local path"), target);
  ASSERT_TRUE(fields.contains("Working directory")) << "lnkinfo shows no working folder for " << link;
  EXPECT_EQ(fields.at("Working directory"), workingFolder);
  // A missing Description compares as an empty string, giving a readable failure instead of at()
  // throwing.
  EXPECT_EQ(fields.contains("Description") ? fields.at("Description") : "", "Kelvory");
}

void WizardE2e::ExpectInstalledFiles(const Layout& l, bool desktop, bool startMenu) {
  // Each installed file must exist and be non-empty; the INI sits in the layout's INI folder, the
  // rest in the destination.
  for (const std::string& file : {l.destination + "\\kelvory.exe", l.iniFolder + "\\kelvory.ini",
                                  l.destination + "\\kelvory.chm", l.destination + "\\uninstall.exe"}) {
    const fs::path host = Host(file);
    EXPECT_TRUE(fs::is_regular_file(host) && fs::file_size(host) > 0) << "missing or empty: " << file;
  }
  // The host file must carry execute permission.
  EXPECT_EQ(access(Host(l.destination + "\\kelvory.exe").c_str(), X_OK), 0) << "kelvory.exe cannot be run";
  // Both record files are decoded with RecordKey and compared in exact order.
  EXPECT_THAT(DecodeRecordFile(Host(l.destination + "\\uninstall.dat"), RecordKey),
              ElementsAreArray(ExpectedUninstallRecord(l, desktop, startMenu)));
  EXPECT_THAT(DecodeRecordFile(Host(l.destination + "\\kelvory.dat"), RecordKey),
              ElementsAreArray(ExpectedInstallRecord(l)));
  const std::string exe = l.destination + "\\kelvory.exe";
  if (desktop) {
    ExpectLink(l.desktop + "\\Kelvory.lnk", exe, l.destination);
  } else {
    EXPECT_FALSE(fs::exists(Host(l.desktop + "\\Kelvory.lnk"))) << "a desktop shortcut that was not chosen";
  }
  if (startMenu) {
    ExpectLink(l.programs + "\\Kelvory.lnk", exe, l.destination);
    ExpectLink(l.programs + "\\Uninstall Kelvory.lnk", l.destination + "\\uninstall.exe", l.destination);
  } else {
    EXPECT_FALSE(fs::exists(Host(l.programs + "\\Kelvory.lnk")))
        << "a start-menu shortcut that was not chosen";
  }
}

fs::path WizardE2e::Host(const std::string& windowsPath) const {
  // A profile matches only up to a backslash or the end, so C:\Users\ann catches
  // C:\Users\ann\Desktop but not C:\Users\anne\Desktop. Unmatched paths resolve in the run's own
  // machine.
  for (const auto& [user, machine] : profiles_) {
    const std::string profile = "C:\\Users\\" + user;
    if (windowsPath.starts_with(profile) &&
        (windowsPath.size() == profile.size() || windowsPath[profile.size()] == '\\'))
      return HostPathOf(machine, windowsPath);
  }
  return HostPathOf(root_, windowsPath);
}

void WizardE2e::PlaceProfile(const std::string& user, const fs::path& machine) {
  // Placing the same user again replaces the earlier machine.
  profiles_[user] = machine;
}

std::vector<std::string> WizardE2e::FilesOnDriveC() const {
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code forms make a missing drive_c give an empty list instead of throwing; iteration
  // stops at the first error. Entries are relative to root_, e.g.
  // "drive_c/Windows/System32/cmd.exe", and symlinks are listed too.
  for (auto it = fs::recursive_directory_iterator(root_ / "drive_c", ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_regular_file() || it->is_symlink()) files.push_back(fs::relative(it->path(), root_).string());
  }
  return files;
}

std::vector<std::string> WizardE2e::ProductFilesOutsideMachine() const {
  std::vector<std::string> files;
  for (const char* dir : kSessionFolders) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(temp_ / dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      std::string name = it->path().filename().string();
      // Only the name is lowercased, so "Kelvory.exe" matches; the extension is compared as
      // written.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::string ext = it->path().extension().string();
      if (name.find("kelvory") != std::string::npos || ext == ".lnk" || ext == ".desktop" || ext == ".dat")
        files.push_back(fs::relative(it->path(), temp_).string());
    }
  }
  return files;
}

std::vector<std::string> WizardE2e::EnvironmentOf(pid_t pid) {
  // /proc environ holds NUL-terminated entries. Stopping at start < size keeps the final NUL from
  // adding an empty entry: "A=1\0B=2\0" gives two.
  const std::string text = ReadHostText("/proc/" + std::to_string(pid) + "/environ");
  std::vector<std::string> entries;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    entries.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

std::string WizardE2e::CommandLineOf(pid_t pid) {
  std::string text = ReadHostText("/proc/" + std::to_string(pid) + "/cmdline");
  // The trailing NUL is dropped first so the result has no trailing space: "prog\0-x\0" gives
  // "prog -x".
  if (!text.empty() && text.back() == '\0') text.pop_back();
  std::ranges::replace(text, '\0', ' ');
  return text;
}

std::string WizardE2e::UserName() {
  // getpwuid can return null; "user" is then used as the profile name.
  const passwd* pw = getpwuid(getuid());
  return pw && pw->pw_name ? pw->pw_name : "user";
}

std::string WizardE2e::Diagnostics() {
  // WaitExit({}) polls with a zero wait, reporting whether the setup program has ended without
  // blocking.
  std::string text = "setup program: " + DescribeWaitStatus(setup_.WaitExit({})) + "\nvisible windows:";
  if (x_) {
    // The wizard captions and the product's window captions; each visible match is listed with its
    // role.
    for (const char* caption :
         {"Kelvory installer", "Kelvory version 1.0", "Setup Kelvory 1.0", "Kelvory 1.0", "Kelvory"}) {
      for (XWindowId w : x_->VisibleWindows(caption))
        text += " [" + std::string(caption) + " role " + x_->Role(w) + "]";
    }
  }
  std::string log = ReadHostText(temp_ / "setup.log");
  // Only the last 4000 characters are kept: a 10000-character log becomes "..." plus characters
  // 6000 to 9999.
  if (log.size() > 4000) log = "..." + log.substr(log.size() - 4000);
  return text + "\nsetup program output:\n" + log;
}
