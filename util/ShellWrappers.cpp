/*
 * Wraps platform services behind 0 or -1 results: a message box, a shell start, a folder dialog
 * and a clipboard copy. Each wrapper turns the service's own form of success into those two codes.
 */
#include "util/ShellWrappers.h"

#include <cstdint>

#include "fmx/TDialogServiceSync.h"
#include "fmx/TPlatformServices.h"
#include "fmx/TWindowHandle.h"
#include "winapi/ShellExecute.h"

int ShowInfoMessage(UnicodeString Text) {
  TDialogServiceSync::ShowMessage(Text);
  return 0;
}

int RunShellExecute(TWindowHandle* Handle, const UnicodeString& Verb, const UnicodeString& File,
                    const UnicodeString* Parameters, const UnicodeString* Directory, int ShowCommand) {
  // When no handle is given, or it has no platform handle, the shell call gets no owner window.
  TWinWindowHandle* platform = Handle != nullptr ? WindowHandleToPlatform(Handle) : nullptr;
  const HWND window = platform != nullptr ? platform->Wnd : nullptr;
  const LPCWSTR parameters = Parameters != nullptr ? Parameters->c_str() : nullptr;
  const LPCWSTR directory = Directory != nullptr ? Directory->c_str() : nullptr;
  const auto answer = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(window, Verb.c_str(), File.c_str(), parameters, directory, ShowCommand));
  // ShellExecuteW reports success through a handle-typed value, which counts as done only above
  // 32.
  return answer > 32 ? 0 : -1;
}

int SelectFolder(const UnicodeString& Caption, const UnicodeString& StartFolder, UnicodeString& Folder) {
  return SelectDirectory(Caption, StartFolder, Folder) ? 0 : -1;
}

int CopyTextToClipboard(UnicodeString Text) {
  IFMXClipboardService* clipboard = nullptr;
  // The text is set only when the service is supported and gives an interface. Either way the
  // caller gets 0.
  if (TPlatformServices::Current()->SupportsPlatformService(IID_IFMXClipboardService, clipboard) &&
      clipboard != nullptr) {
    clipboard->SetClipboard(TValue::From(Text));
  }
  return 0;
}
