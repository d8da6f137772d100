/*
 * Implements memory streams. TCustomMemoryStream reads, seeks and saves over a block it is given
 * through SetPointer, and TMemoryStream owns a vector as that block, growing it on writes and
 * re-pointing the base class after every resize. Seek may set the position anywhere; reads outside
 * the block return 0, and writes past the end extend it.
 */
#include "system/TMemoryStream.h"

#include <algorithm>
#include <cstring>

#include "system/Exception.h"
#include "system/TFileStream.h"

int64_t TCustomMemoryStream::Read(void* buffer, int64_t count) {
  // Negative or past-the-end positions, which Seek allows, read nothing.
  if (count <= 0 || position_ < 0 || position_ >= size_) return 0;
  const int64_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, static_cast<const uint8_t*>(memory_) + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TCustomMemoryStream::Write(const void*, int64_t) {
  throw EWriteError("Stream write error: the memory block is read-only");
}

int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      position_ = offset;
      break;
    case soCurrent:
      position_ += offset;
      break;
    case soEnd:
      position_ = size_ + offset;
      break;
  }
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) {
  if (size_ > 0) stream->WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const UnicodeString& fileName) {
  WriteFileAtomically(fileName, memory_, size_);
}

void TCustomMemoryStream::SetPointer(void* ptr, int64_t size) {
  memory_ = ptr;
  size_ = size;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || position_ < 0) return 0;
  const int64_t end = position_ + count;
  // Writing past the end grows the block, and any gap is zero-filled by the vector's resize:
  // writing at position 10 into a 4-byte block leaves bytes 4..9 zero.
  if (end > Size()) SetSize(end);
  std::memcpy(static_cast<uint8_t*>(Memory()) + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Stream size cannot be negative");
  try {
    block_.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Out of memory while expanding memory stream");
  } catch (const std::length_error&) {
    throw EOutOfMemory("Out of memory while expanding memory stream");
  }
  // resize may move the storage, so the base-class pointer is reset every time, and the position
  // is clamped into the new size.
  SetPointer(block_.data(), size);
  if (position_ > size) position_ = size;
}

void TMemoryStream::Clear() {
  block_.clear();
  // shrink_to_fit returns the capacity as well as emptying the block.
  block_.shrink_to_fit();
  SetPointer(nullptr, 0);
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  // The source is rewound first, so its whole content is copied whatever its position was.
  stream->SetPosition(0);
  const int64_t size = stream->Size();
  SetSize(size);
  if (size > 0) stream->ReadBuffer(Memory(), size);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const UnicodeString& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}
