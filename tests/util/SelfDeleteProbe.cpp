// Runs the self-deleting batch as a program of the emulated machine would: "file" <path>, "files"
// <path>..., or "all" <file>... "--" <folder>... Exit 3 with the result printed when the routine returns,
// 4 with the exception's class when it throws.
#include <cstdio>
#include <cstring>
#include <memory>

#include "system/Exception.h"
#include "system/TStrings.h"
#include "util/SelfDeleteBatch.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  try {
    int result;
    if (std::strcmp(argv[1], "file") == 0 && argc == 3) {
      result = RunSelfDeleteBatchForFile(UnicodeString::FromUtf8(argv[2]));
    } else {
      auto files = std::make_unique<TStringList>();
      auto folders = std::make_unique<TStringList>();
      TStringList* target = files.get();
      for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
          target = folders.get();
        } else {
          target->Add(UnicodeString::FromUtf8(argv[i]));
        }
      }
      result = std::strcmp(argv[1], "files") == 0 ? RunSelfDeleteBatchForFiles(files.get())
                                                  : RunSelfDeleteBatch(files.get(), folders.get());
    }
    std::printf("returned %d\n", result);
    return 3;
  } catch (const Exception& e) {
    std::printf("%s\n", e.ClassName());
    return 4;
  }
}
