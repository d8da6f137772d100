/*
 * Starts the installer. WinMain hands StartUp to RunStartUpGuarded. StartUp creates the settings
 * object, initialises the application and lets CreateFirstPage choose the install mode and first
 * page from the first command-line argument. It then runs the application.
 */
#include "installer/KelvorySetup.h"

#include "fmx/TApplication.h"
#include "installer/SetupSettings.h"
#include "installer/Unit1.h"
#include "system/Exception.h"
#include "system/SysUtilsFiles.h"
#include "winapi/CompareString.h"

namespace {

bool IsAllUsersArgument(const UnicodeString& argument) {
  // An empty argument never equals; not asking the comparison spares the start loading the collation.
  if (argument.IsEmpty()) return false;
  const UnicodeString allUsers = "//allusers";
  return CompareStringW(LOCALE_USER_DEFAULT, 0, argument.c_str(), argument.Length(), allUsers.c_str(),
                        allUsers.Length()) == CSTR_EQUAL;
}

void StartUp() {
  // The settings must exist before CreateFirstPage runs, because it writes the install mode into
  // them.
  SetupSettings = new TSetupSettings();
  Application->Initialize();
  // With no argument, ParamStr(1) gives an empty string, which selects the current-user mode.
  CreateFirstPage(ParamStr(1));
  Application->Run();
}

}  // namespace

void CreateFirstPage(const UnicodeString& firstArgument) {
  if (IsAllUsersArgument(firstArgument)) {
    SetupSettings->SetInstallForAllUsers(true);
    Application->CreateForm(Form2);
  } else {
    SetupSettings->SetInstallForAllUsers(false);
    Application->CreateForm(Form1);
  }
}

int RunStartUpGuarded(void (*body)()) {
  try {
    body();
  } catch (Exception& e) {
    Application->ShowException(&e);
  } catch (...) {
    try {
      throw Exception("");
    } catch (Exception& e) {
      Application->ShowException(&e);
    }
  }
  return 0;
}

int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  return RunStartUpGuarded(StartUp);
}
