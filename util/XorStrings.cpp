/*
 * Saving writes a string list as UTF-8 into a memory stream, scrambles that stream in place, and
 * then writes it to the file. Loading reads the file, unscrambles the bytes with XorMemoryStream
 * and the same key, and only then parses the lines.
 */
#include "util/XorStrings.h"

#include <cstring>
#include <memory>

#include "system/SysUtilsFiles.h"
#include "system/TEncoding.h"

namespace {

// Eight bytes at a time: the pass runs over the stream's own buffer and must keep pace with a copy.
void XorInPlace(void* memory, int64_t size, uint8_t key) {
  auto* bytes = static_cast<uint8_t*>(memory);
  // Multiplying by 0x0101010101010101 copies the key into all eight bytes, so key 0x5A gives
  // 0x5A5A5A5A5A5A5A5A and one word XOR does eight byte XORs.
  const uint64_t pattern = 0x0101010101010101ull * key;
  int64_t i = 0;
  for (; i + 32 <= size; i += 32) {
    uint64_t w[4];
    // memcpy reads the words without needing the buffer to be eight-byte aligned.
    std::memcpy(w, bytes + i, sizeof w);
    w[0] ^= pattern;
    w[1] ^= pattern;
    w[2] ^= pattern;
    w[3] ^= pattern;
    std::memcpy(bytes + i, w, sizeof w);
  }
  // The remainder of fewer than 32 bytes is done byte by byte; a 37-byte stream leaves 5.
  for (; i < size; ++i) bytes[i] ^= key;
}

}  // namespace

TMemoryStream* XorStringsToStream(TStrings* list, const uint8_t& Key) {
  auto stream = std::make_unique<TMemoryStream>();
  list->SaveToStream(stream.get(), TEncoding::UTF8);
  XorMemoryStream(stream.get(), Key);
  // Ownership passes to the caller only after both steps; if either throws, the unique_ptr frees
  // the stream.
  return stream.release();
}

int XorSaveStringsToFile(TStrings* list, const UnicodeString& fileName, const uint8_t& Key) {
  std::unique_ptr<TMemoryStream> stream(XorStringsToStream(list, Key));
  stream->SaveToFile(fileName);
  return 0;
}

int XorLoadStringsFromFile(const UnicodeString& fileName, TStrings* list, const uint8_t& Key) {
  if (!FileExists(fileName)) return -1;
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  // Unscrambling has to come before LoadFromStream, because that call decodes the bytes as UTF-8.
  XorMemoryStream(&stream, Key);
  list->LoadFromStream(&stream, TEncoding::UTF8);
  return 0;
}

int XorMemoryStream(TMemoryStream* stream, const uint8_t& Key) {
  const int64_t size = stream->Size();
  if (size > 0) XorInPlace(stream->Memory(), size, Key);
  return 0;
}
