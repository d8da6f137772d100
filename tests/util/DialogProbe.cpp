// Calls one of the library's dialog wrappers so that a test on a private X server can answer the dialog
// like a user and read the outcome from the output: "<result>" or "<result> <folder>".
//   probe info <text>             ShowInfoMessage
//   probe select <caption> <start> SelectFolder
//   probe web | mail              TAuthorInfo::OpenWebPage / OpenContactMail
#include <cstdio>
#include <cstring>

#include "fmx/TApplication.h"
#include "util/ShellWrappers.h"
#include "util/TAuthorInfo.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Application->Initialize();
  Application->SetTitle("Kelvory probe");
  int result = -99;
  UnicodeString folder;
  if (std::strcmp(argv[1], "info") == 0 && argc == 3) {
    result = ShowInfoMessage(argv[2]);
  } else if (std::strcmp(argv[1], "select") == 0 && argc == 4) {
    result = SelectFolder(argv[2], argv[3], folder);
  } else if (std::strcmp(argv[1], "web") == 0) {
    result = TAuthorInfo(nullptr).OpenWebPage();
  } else if (std::strcmp(argv[1], "mail") == 0) {
    result = TAuthorInfo(nullptr).OpenContactMail();
  } else {
    return 2;
  }
  std::printf("%d %s\n", result, folder.ToUtf8().c_str());
  return 0;
}
