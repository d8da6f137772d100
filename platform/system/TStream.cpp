/*
 * Builds the stream helpers on the three virtual calls Read, Write and Seek: all-or-nothing reads
 * and writes, position and size through seeking, and chunked copying.
 */
#include "system/TStream.h"

#include <algorithm>
#include <vector>

#include "system/Exception.h"

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // A negative count is refused before Read is called.
  if (count < 0 || Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || Write(buffer, count) != count) throw EWriteError("Stream write error");
}

int64_t TStream::Position() {
  return Seek(0, soCurrent);
}

void TStream::SetPosition(int64_t position) {
  Seek(position, soBeginning);
}

int64_t TStream::Size() {
  // The current position is saved and restored, so asking for the size leaves the stream where it
  // was.
  const int64_t position = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) {
  throw EStreamError("This stream cannot change its size");
}

int64_t TStream::CopyFrom(TStream* source, int64_t count) {
  // A count of 0 rewinds source first, so its earlier position is ignored.
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  constexpr int64_t kChunk = 64 * 1024;
  // The buffer holds at most 64 KiB: 150000 bytes move as 65536, 65536 and 18928.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(count, kChunk)));
  int64_t left = count;
  while (left > 0) {
    const int64_t n = std::min(left, kChunk);
    source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}
