#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/HostProcess.h"
#include "support/TempFolder.h"
#include "support/XDriver.h"
#include "support/XvfbServer.h"

// One wizard page as the X server shows it: the window's title and role, and how a message names it.
struct WizardPage {
  int number;
  std::string caption;
  std::string role;
  std::string description;
};
const WizardPage& PageOf(int number);

// Where an installation puts things, as the pages propose them.
struct Layout {
  std::string destination;  // the folder the destination page proposes
  std::string iniFolder;    // where the INI defaults go: the product's folder under LOCALAPPDATA
  std::string desktop;
  std::string programs;
  bool allUsers;
};
// "Install for me only" by the user of that name, and "Install for all users" asked for by that user.
Layout CurrentUserLayout(const std::string& user);
Layout AllUsersLayout(const std::string& user);

// The summary page's text, the installing page's log and the decoded record files of such an installation.
std::string Summary(const std::string& destination, bool desktop, bool startMenu);
std::vector<std::string> ExpectedLog(const Layout& l, bool desktop, bool startMenu);
std::vector<std::string> ExpectedUninstallRecord(const Layout& l, bool desktop, bool startMenu);
std::vector<std::string> ExpectedInstallRecord(const Layout& l);

// The ids of the processes running now.
std::vector<pid_t> RunningProcessIds();

// A text's lines, each without its CR LF or LF; no empty last line for a text that ends in a break.
std::vector<std::string> Lines(const std::string& text);

// The licence page gives "I do &not accept the agreement" and "&Next" the same access key, so Alt+N only
// moves the focus between them. Alt+A leaves the focus on the acceptance button; the tab order then runs
// through the other radio button, Back and Exit to Next.
extern const std::vector<std::string> kAcceptAndNext;

// A step of a run that did not happen; the message says what was expected after what.
class StepFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Each test gets its own X server, its own emulated machine (SETUP_ROOT) and its own HOME and XDG folders;
// the setup program runs on them and is driven by key presses only. TearDown ends every process the run
// started (the setup program, an elevated second process, a launched product) and the X server, and
// reaps them.
class WizardE2e : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the setup program with these arguments, in SetupEnvironment() or exactly the variables of env.
  void StartSetup(const std::vector<std::string>& args = {});
  void StartSetup(const std::vector<std::string>& args, const std::vector<std::string>& env);
  // The one visible window of the page; saves its screenshot. Throws StepFailure naming the page and after.
  XWindowId ExpectPage(int number, const std::string& after);
  // Waits until the page's window has gone. Throws StepFailure otherwise.
  void ExpectPageGone(int number, const std::string& after);
  // Focuses the window and presses the key chords.
  void Press(XWindowId window, const std::vector<std::string>& chords);
  // Selects all the text of the window's focused control, copies it and returns the clipboard's new text.
  std::string CopyFocusedText(XWindowId window, const std::string& what);
  // Presses leadKeys, then copies the focused control's text, again and again until the copy contains
  // needle; returns that text.
  std::string CopyFocusedTextUntil(XWindowId window, const std::string& what, const std::string& needle,
                                   const std::vector<std::string>& leadKeys = {},
                                   std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Focuses the window and types the text.
  void TypeText(XWindowId window, const std::string& text);
  // Moves the pointer to x, y within the window.
  void MovePointer(XWindowId window, int x, int y);
  // Waits for the process to end with the code (-1 is 255). Throws StepFailure otherwise.
  void ExpectExitCode(HostProcess& process, int code, const std::string& after);
  // Takes over the process that shows this window (a process the setup program started and left).
  void AdoptWindowProcess(XWindowId window, HostProcess& process);

  // On the installing page: waits for the run's end and checks its log; then Next to the finish page.
  XWindowId RunInstallation(XWindowId installing, const Layout& l, bool desktop, bool startMenu);
  // The installed files, their records and the chosen shortcuts (read with lnkinfo); no shortcut that was
  // not chosen.
  void ExpectInstalledFiles(const Layout& l, bool desktop, bool startMenu);
  void ExpectLink(const std::string& link, const std::string& target, const std::string& workingFolder);

  // The host path of a Windows path on the machine, or in the machine a user's profile was placed in.
  std::filesystem::path Host(const std::string& windowsPath) const;
  // From now on C:\Users\<user> lies in that machine: a process with root's rights reaches another user's
  // profile in that user's own machine.
  void PlaceProfile(const std::string& user, const std::filesystem::path& machine);
  // Every regular file under the machine's drive C:.
  std::vector<std::string> FilesOnDriveC() const;
  // Files under the run's HOME and XDG folders (outside the machine) that look like the product's: a name
  // with "kelvory", a .lnk, a .desktop or a .dat file.
  std::vector<std::string> ProductFilesOutsideMachine() const;
  // The environment a running process started with, one NAME=value entry each; empty when it cannot be
  // read.
  static std::vector<std::string> EnvironmentOf(pid_t pid);
  // A running process's command line, its arguments joined by spaces; empty when it cannot be read.
  static std::string CommandLineOf(pid_t pid);
  // The processes other than this one that carry the run's machine (SETUP_ROOT) in their environment: the
  // setup program and whatever it started, however far they moved from it.
  std::vector<pid_t> ProcessesOfTheRun() const;
  // The host user, as the machine names its profile folder.
  static std::string UserName();
  // The setup program's output and the visible windows, for failure messages.
  std::string Diagnostics();

  // The environment the setup program runs with: the run's own machine, HOME, XDG folders and display,
  // with the display's cookie when it needs one.
  std::vector<std::string> SetupEnvironment() const;

  // Set before SetUp: the X server admits only clients with the cookie of its authority file (root's).
  bool displayNeedsCookie_ = false;

  TempFolder folder_;
  std::filesystem::path temp_;
  std::filesystem::path root_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XDriver> x_;
  HostProcess setup_;
  HostProcess second_;

 private:
  void EndStrayProcesses();
  std::string clipboard_;
  int shots_ = 0;
  std::map<std::string, std::filesystem::path> profiles_;
};
