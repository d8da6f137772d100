// Record files (the scrambled string lists): any file reads into some lines, and those lines written and
// read back are the same lines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "system/TMemoryStream.h"
#include "system/TStrings.h"
#include "util/RecordKey.h"
#include "util/XorStrings.h"

// Runs once before any input, because SETUP_ROOT must point into the scratch folder before
// WriteScratchFile maps its first path.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseScratchMachine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input truncates the same file, so nothing of the previous input is left in it.
  const UnicodeString file = WriteScratchFile("record.dat", data, size);
  TStringList read;
  // A nonzero result counts as a failure: the loader must take any bytes at all.
  if (XorLoadStringsFromFile(file, &read, RecordKey) != 0) Finding("an existing record is not read");

  std::unique_ptr<TMemoryStream> stream(XorStringsToStream(&read, RecordKey));
  // bytes points into the stream's own memory, so the later check sees the bytes as
  // XorMemoryStream leaves them.
  const auto* bytes = static_cast<const uint8_t*>(stream->Memory());
  const UnicodeString again = WriteScratchFile("again.dat", bytes, static_cast<size_t>(stream->Size()));
  TStringList reread;
  if (XorLoadStringsFromFile(again, &reread, RecordKey) != 0) Finding("a written record is not read");
  // The count is compared first, so Get(i) in the loop below stays in range for reread.
  if (reread.Count() != read.Count()) Finding("a written record reads back with another number of lines");
  for (int i = 0; i < read.Count(); ++i) {
    if (reread.Get(i) != read.Get(i)) Finding("a written record reads back with another line");
  }
  // Scrambling twice gives the bytes back.
  const std::vector<uint8_t> before(bytes, bytes + stream->Size());
  XorMemoryStream(stream.get(), RecordKey);
  XorMemoryStream(stream.get(), RecordKey);
  if (std::vector<uint8_t>(bytes, bytes + stream->Size()) != before)
    Finding("scrambling twice changes the bytes");
  return 0;
}
