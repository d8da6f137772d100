#include "fmx/FrameworkStart.h"
#include "installer/KelvorySetup.h"
#include "util/TMessageDialog.h"
#include "winapi/DriveMap.h"
#include "winapi/Resources.h"
#include "winapi/RootMachine.h"
#include "winapi/ShellExecute.h"

// The C run time's start-up of a graphical program: the framework opens the display with the program's
// arguments; a process with root's rights ends with -1 when its machine folder is one another user could
// change, before anything there is read or written (the system says so in a box); then WinMain gets the
// module, no previous instance, a command line and the show command, and the process exits with what WinMain
// returns. The command line stays empty: the program reads its arguments through ParamStr, never through this
// parameter.
int main(int argc, char** argv) {
  StartFramework(argc, argv);
  if (const UnicodeString problem = MachineFolderProblem(); !problem.IsEmpty()) {
    TMessageDialog* dialog = new TMessageDialog();
    // The box is a small one: the folder and what is wrong are all it has room for.
    dialog->ShowOk("Kelvory setup", "The machine folder " + UnicodeString(SetupRoot().string()) +
                                        " is not protected: " + problem + ". Nothing has been changed.");
    delete dialog;
    return -1;
  }
  static WideChar emptyCommandLine[] = {0};
  return WinMain(HInstance, nullptr, emptyCommandLine, SW_SHOWNORMAL);
}
