#include <cstdio>
#include <string>

#include "crt/crt.h"
#include "fmx/TApplication.h"
#include "installer/SetupSettings.h"
#include "installer/Unit6.h"
#include "pack/tzktimer_class.h"
#include "system/SysUtilsFiles.h"
#include "util/TInstallItemList.h"

// One install run of the whole manifest with both shortcuts, for the current user of the machine under
// SETUP_ROOT, as the installing page runs it; the process ends when the run has. With "--pauses-only" it
// shows the same page but only waits as long as the run's pauses take: what is left between the two is
// the run's own work. Either way it prints how many items the run has.
int main(int argc, char** argv) {
  const bool pausesOnly = argc > 1 && std::string(argv[1]) == "--pauses-only";
  SetupSettings = new TSetupSettings();
  Application->Initialize();
  SetupSettings->SetInstallDirectory(GetEnvironmentVariable("LOCALAPPDATA") + "\\" +
                                     SetupSettings->GetSoftwareName());
  // The run appends the desktop link and the two Start-menu links to the manifest.
  const int items = SetupSettings->GetInstallItems()->Count() + 3;
  auto* page = new TForm7(nullptr);
  if (pausesOnly) {
    // The page as the run shows it, without the timer tick that would start the run.
    page->pTimer->SetEnabled(false);
    page->Show();
    Application->ProcessMessages();
    for (int i = 0; i < items; ++i) {
      Application->ProcessMessages();
      Sleep(static_cast<unsigned long>(SetupSettings->GetItemDelayMs()));
    }
  } else {
    page->Show();
    while (!SetupSettings->GetLaunchReady()) {
      Application->ProcessMessages();
      Sleep(1);
    }
  }
  std::printf("%d\n", items);
  return 0;
}
