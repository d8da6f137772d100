#include "util/TShortcutMaker.h"

#include <memory>

#include "util/TMessageDialog.h"
#include "winapi/ShellLink.h"

namespace {
const char* const kErrorText = "Error creating the shortcut";
}

int TShortcutMaker::CreateShortcut(UnicodeString LinkFile, UnicodeString TargetFile,
                                   UnicodeString Description, UnicodeString IconFile, int IconIndex,
                                   UnicodeString WorkingDirectory) {
  if (FAILED(CoInitialize(nullptr))) return -1;

  int result = -1;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    // A setter that refuses its value leaves that property out; the link is still worth saving.
    link->SetPath(TargetFile.c_str());
    link->SetDescription(Description.c_str());
    link->SetIconLocation(IconFile.c_str(), IconIndex);
    link->SetWorkingDirectory(WorkingDirectory.c_str());

    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      const HRESULT saved = file->Save(LinkFile.c_str(), TRUE);
      file->Release();
      result = SUCCEEDED(saved) ? 0 : -1;
    }
    link->Release();
  }
  CoUninitialize();
  return result;
}

int TShortcutMaker::CreateShortcut(UnicodeString LinkFile, UnicodeString TargetFile,
                                   UnicodeString Description) {
  // The two defaulted texts pass on as empty: a link whose icon file and working folder read "0" would
  // point at a file that does not exist.
  return CreateShortcut(LinkFile, TargetFile, Description, UnicodeString(), 0, UnicodeString());
}

int TShortcutMaker::GetErrorText(UnicodeString& Text) {
  Text = kErrorText;
  return 0;
}

int TShortcutMaker::ShowShortcutError(UnicodeString Title, UnicodeString Detail) {
  std::unique_ptr<TMessageDialog> dialog(new TMessageDialog());
  dialog->ShowOkCentered(Title, UnicodeString(kErrorText) + ":" + Detail);
  return 0;
}

int TShortcutMaker::ShowDefaultShortcutError() {
  return ShowShortcutError("Shortcut", kErrorText);
}
