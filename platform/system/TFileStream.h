#pragma once

#include <cstdint>

#include "system/TStream.h"
#include "system/UnicodeString.h"
#include "winapi/WinTypes.h"

// Open modes: one access mode combined with one share mode, or fmCreate. The host has no share locks,
// so the share modes are accepted and not enforced.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// A stream on a file named by its Windows path. A file that cannot be created raises EFCreateError, one
// that cannot be opened EFOpenError; the message names the path as given and the Windows error's text.
// A created file takes its name whole when the stream is freed (CREATE_ALWAYS); a file named .exe is
// created runnable: it is a host program.
class TFileStream : public TStream {
 public:
  TFileStream(const UnicodeString& fileName, uint16_t mode);
  TFileStream(const UnicodeString& fileName, uint16_t mode, uint32_t rights);
  ~TFileStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  using TStream::Size;
  void SetSize(int64_t size) override;

  UnicodeString FileName() const { return fileName_; }

 private:
  UnicodeString fileName_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Creates or replaces fileName with size bytes of data, whole or not at all, so a failure or a crash never
// leaves a half-written file. Raises EFCreateError naming fileName.
void WriteFileAtomically(const UnicodeString& fileName, const void* data, int64_t size);
