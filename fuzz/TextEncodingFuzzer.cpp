// Text files as the encoding detection and the text loaders read them: any file gets one of the classes
// of a readable file, the reader the class chooses reads it to its end, and the memo loader appends it.

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "fmx/TApplication.h"
#include "fmx/TMemo.h"
#include "system/TStreamReader.h"
#include "system/TStrings.h"
#include "util/TextEncoding.h"

namespace {

TMemo* memo = nullptr;

// The length of the byte-order mark the file begins with; a file of the mark alone holds no text.
size_t MarkLength(const uint8_t* data, size_t size) {
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) return 3;
  if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) return 2;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  UseScratchMachine();
  Application->Initialize();
  memo = new TMemo(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const UnicodeString file = WriteScratchFile("text.txt", data, size);
  const int code = DetectTextEncoding(file);
  // A regular file always opens: "unknown" is for a file that cannot be.
  if (code < 1 || code > 7) Finding("a readable file is classed " + std::to_string(code));
  if (TextEncodingName(code).IsEmpty()) Finding("a class without a name");
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF && code != 3)
    Finding("a UTF-8 byte-order mark is not seen");

  std::unique_ptr<TStreamReader> reader(OpenTextReader(file, 128));
  while (!reader->EndOfStream()) reader->ReadLine();

  // The memo lays its whole text out again for every line added, inside BeginUpdate too, so the loader
  // runs on files of a few lines only; the readers it uses are fuzzed above and in stream_reader.
  if (std::count_if(data, data + size, [](uint8_t b) { return b == '\n' || b == '\r'; }) <= 8) {
    memo->Lines()->Clear();
    if (LoadTextFileToMemo(file, memo) != 0) Finding("an existing file is not loaded");
    if (size > MarkLength(data, size) && memo->Lines()->Count() == 0)
      Finding("a file with text adds no line");
  }
  // Events the input posted are handled here, as the program's message loop would handle them.
  Application->ProcessMessages();
  return 0;
}
