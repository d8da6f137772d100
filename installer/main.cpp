#include "fmx/FrameworkStart.h"
#include "installer/KelvorySetup.h"
#include "winapi/Resources.h"
#include "winapi/ShellExecute.h"

// The C run time's start-up of a graphical program: the framework opens the display with the program's
// arguments, then WinMain gets the module, no previous instance, a command line and the show command, and
// the process exits with what WinMain returns. The command line stays empty: the program reads its
// arguments through ParamStr, never through this parameter.
int main(int argc, char** argv) {
  StartFramework(argc, argv);
  static WideChar emptyCommandLine[] = {0};
  return WinMain(HInstance, nullptr, emptyCommandLine, SW_SHOWNORMAL);
}
