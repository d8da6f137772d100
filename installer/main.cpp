#include "KelvorySetup.h"
#include "Resources.h"
#include "ShellExecute.h"

// The C run time's start-up of a graphical program: it hands WinMain the module, no previous instance,
// the command line after the program name and the show command, and exits with what WinMain returns.
int main() {
  static WideChar emptyCommandLine[] = {0};
  return WinMain(HInstance, nullptr, emptyCommandLine, SW_SHOWNORMAL);
}
