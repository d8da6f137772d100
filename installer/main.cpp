#include "installer/KelvorySetup.h"
#include "winapi/Resources.h"
#include "winapi/ShellExecute.h"

// The C run time's start-up of a graphical program: it hands WinMain the module, no previous instance, a
// command line and the show command, and exits with what WinMain returns. The command line stays empty:
// the program reads its arguments through ParamStr, never through this parameter.
int main() {
  static WideChar emptyCommandLine[] = {0};
  return WinMain(HInstance, nullptr, emptyCommandLine, SW_SHOWNORMAL);
}
