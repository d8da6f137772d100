#include "util/SelfDeleteBatch.h"

#include <memory>

#include "crt/crt.h"
#include "system/IOUtils.h"
#include "system/SysUtilsFiles.h"
#include "system/TEncoding.h"
#include "winapi/CreateProcess.h"
#include "winapi/ShellExecute.h"

namespace {

UnicodeString Quoted(const UnicodeString& path) {
  return "\"" + path + "\"";
}

// A path that the batch would read differently from what was meant is refused: the ANSI file turns an
// unknown character into '?', a wildcard to del; a quote ends the argument early; '%' starts a variable,
// inside quotes too. The characters that join or redirect commands (& | < > ^) are plain text inside the
// double quotes every path stands in, so a path may hold them.
bool IsSafeInBatch(const UnicodeString& path) {
  for (WideChar c : path.View()) {
    if (c < 0x20 || c == u'"' || c == u'%' || c == u'*' || c == u'?') return false;
  }
  return TEncoding::ANSI->GetString(TEncoding::ANSI->GetBytes(path)) == path;
}

// The lines of the batch, or false when one of the paths cannot be carried safely.
bool BuildLines(TStrings* files, TStrings* folders, const UnicodeString& batchPath, TStrings* lines) {
  lines->Add("@echo off");
  lines->Add(":wait");
  lines->Add("ping 127.0.0.1 -n 2 -w 500 > NUL");
  for (int i = 0; i < files->Count(); ++i) {
    if (!IsSafeInBatch(files->Get(i))) return false;
    lines->Add("del /f /q " + Quoted(files->Get(i)));
  }
  for (int i = 0; i < files->Count(); ++i) lines->Add("if exist " + Quoted(files->Get(i)) + " goto wait");
  for (int i = 0; i < folders->Count(); ++i) {
    const UnicodeString folder = folders->Get(i);
    if (folder.IsEmpty()) continue;
    const UnicodeString parent = TDirectory::GetParent(folder);
    // A drive root or a bare name has no parent to change into.
    if (parent.IsEmpty() || ExcludeTrailingPathDelimiter(parent) == ExcludeTrailingPathDelimiter(folder) ||
        !IsSafeInBatch(folder) || !IsSafeInBatch(parent)) {
      return false;
    }
    lines->Add("cd " + Quoted(parent));
    lines->Add("rmdir /s /q " + Quoted(folder));
  }
  if (!IsSafeInBatch(batchPath)) return false;
  lines->Add("del /f /q " + Quoted(batchPath));
  return true;
}

}  // namespace

int RunSelfDeleteBatch(TStrings* files, TStrings* folders) {
  const UnicodeString batchPath = ExtractFilePath(ParamStr(0)) + "\\selfbat.bat";
  {
    auto lines = std::make_unique<TStringList>();
    if (!BuildLines(files, folders, batchPath, lines.get())) return -2;
    lines->SaveToFile(batchPath);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  std::u16string commandLine(("cmd.exe /c " + Quoted(batchPath)).View());
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return -1;
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  crt::exit(0);
}

int RunSelfDeleteBatchForFile(UnicodeString file) {
  auto files = std::make_unique<TStringList>();
  auto folders = std::make_unique<TStringList>();
  files->Add(file);
  return RunSelfDeleteBatch(files.get(), folders.get());
}

int RunSelfDeleteBatchForFiles(TStrings* files) {
  auto folders = std::make_unique<TStringList>();
  return RunSelfDeleteBatch(files, folders.get());
}
