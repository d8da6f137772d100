#pragma once

#include <cstdint>
#include <vector>

#include "system/TStream.h"
#include "system/UnicodeString.h"

// A stream over a block of memory that it does not own; derived classes say where the block is.
class TCustomMemoryStream : public TStream {
 public:
  int64_t Read(void* buffer, int64_t count) override;
  // The block belongs to someone else: writing raises EWriteError.
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  using TStream::Size;
  int64_t Size() override { return size_; }

  void* Memory() const { return memory_; }
  // Both write the whole block, whatever the position.
  void SaveToStream(TStream* stream);
  // Creates or replaces the file; the old file stays intact until the new content is complete.
  void SaveToFile(const UnicodeString& fileName);

 protected:
  void SetPointer(void* ptr, int64_t size);
  int64_t position_ = 0;

 private:
  void* memory_ = nullptr;
  int64_t size_ = 0;
};

// A memory stream that owns its block and grows it as it is written.
class TMemoryStream : public TCustomMemoryStream {
 public:
  int64_t Write(const void* buffer, int64_t count) override;
  void SetSize(int64_t size) override;
  void Clear();
  // Replaces the content with the whole of stream (from its start) and moves to position 0.
  void LoadFromStream(TStream* stream);
  void LoadFromFile(const UnicodeString& fileName);

 private:
  std::vector<uint8_t> block_;
};
