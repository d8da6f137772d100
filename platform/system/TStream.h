#pragma once

#include <cstdint>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// The run-time library's abstract byte stream. Read and Write move at most count bytes and report how
// many moved; ReadBuffer and WriteBuffer insist on all of them.
class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Returns the new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t ReadData(void* buffer, int64_t count) { return Read(buffer, count); }
  int64_t WriteData(const void* buffer, int64_t count) { return Write(buffer, count); }

  // EReadError / EWriteError when fewer than count bytes move.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);

  int64_t Position();
  void SetPosition(int64_t position);
  virtual int64_t Size();
  // Streams that cannot change their size raise EStreamError.
  virtual void SetSize(int64_t size);

  // Copies count bytes from source's position; count 0 copies the whole of source from its start.
  // Returns the number of bytes copied.
  int64_t CopyFrom(TStream* source, int64_t count);
};
