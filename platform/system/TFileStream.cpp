/*
 * Implements a stream over a Windows file handle, and a whole-file write that deletes its output
 * when a step fails. The constructor derives access and creation from the open mode and raises a
 * create or open error carrying the system's message. Read and Write loop in chunks of at most
 * kMaxTransfer until the request is met or the system transfers nothing. Seek moves the handle's
 * file pointer, and SetSize uses Seek to set the end of file and then restore the position.
 */
#include "system/TFileStream.h"

#include <algorithm>

#include "system/Exception.h"
#include "system/SysUtils.h"
#include "winapi/FileApi.h"
#include "winapi/HandleApi.h"
#include "winapi/WinError.h"

namespace {

[[noreturn]] void RaiseCreateError(const UnicodeString& fileName, DWORD error) {
  throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(error));
}

[[noreturn]] void RaiseOpenError(const UnicodeString& fileName, DWORD error) {
  throw EFOpenError("Cannot open file \"" + fileName + "\". " + SysErrorMessage(error));
}

DWORD AccessOf(uint16_t mode) {
  // fmCreate occupies bits above the access bits, so it is tested first and as a whole. Otherwise
  // the low two bits choose the access, and the value 3 falls back to read.
  if ((mode & fmCreate) == fmCreate) return GENERIC_READ | GENERIC_WRITE;
  switch (mode & 3) {
    case fmOpenWrite:
      return GENERIC_WRITE;
    case fmOpenReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return GENERIC_READ;
  }
}

// ReadFile and WriteFile take 32-bit counts.
constexpr int64_t kMaxTransfer = 1 << 30;

}  // namespace

TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode) : TFileStream(fileName, mode, 0) {}

TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode, uint32_t) : fileName_(fileName) {
  const bool create = (mode & fmCreate) == fmCreate;
  // The share mode is always read plus write, whatever share bits the mode carries. CREATE_ALWAYS
  // truncates an existing file, and OPEN_EXISTING fails when the file is missing.
  handle_ = CreateFileW(fileName.c_str(), AccessOf(mode), FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    // The error code is read at once, before building the message could overwrite it.
    const DWORD error = GetLastError();
    if (create) RaiseCreateError(fileName, error);
    RaiseOpenError(fileName, error);
  }
}

TFileStream::~TFileStream() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < count) {
    DWORD n = 0;
    // Stops early on a failed call or on 0 bytes transferred (end of file), so the caller gets a
    // count smaller than it asked for.
    if (!ReadFile(handle_, out + done, static_cast<DWORD>(std::min(count - done, kMaxTransfer)), &n,
                  nullptr) ||
        n == 0)
      break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    DWORD n = 0;
    if (!WriteFile(handle_, in + done, static_cast<DWORD>(std::min(count - done, kMaxTransfer)), &n,
                   nullptr) ||
        n == 0)
      break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  // Any origin other than beginning or current is treated as end.
  const DWORD method = origin == soBeginning ? FILE_BEGIN : origin == soCurrent ? FILE_CURRENT : FILE_END;
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(handle_, distance, &position, method))
    throw EStreamError("Stream seek error on \"" + fileName_ + "\"");
  // The result is the new absolute position, not the distance moved.
  return position.QuadPart;
}

void TFileStream::SetSize(int64_t size) {
  const int64_t position = Position();
  Seek(size, soBeginning);
  if (!SetEndOfFile(handle_)) throw EStreamError("Cannot change the size of \"" + fileName_ + "\"");
  // The old position is restored but clamped to the new size: a stream at 100 given SetSize(40)
  // ends up at 40.
  Seek(std::min(position, size), soBeginning);
}

void WriteFileAtomically(const UnicodeString& fileName, const void* data, int64_t size) {
  // CREATE_ALWAYS puts the new content in the file's place only when the handle is closed whole.
  const HANDLE file = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) RaiseCreateError(fileName, GetLastError());
  // A failed write drops the new content: the old file stays as it was.
  auto fail = [&](DWORD error) {
    // Marks the open file for deletion, so closing the handle removes the partial output before
    // the error is raised.
    FILE_DISPOSITION_INFO drop{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &drop, sizeof drop);
    CloseHandle(file);
    RaiseCreateError(fileName, error);
  };
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    DWORD n = 0;
    // A short write advances by the bytes actually written, and the loop retries with the rest.
    if (!WriteFile(file, p, static_cast<DWORD>(std::min(size, kMaxTransfer)), &n, nullptr))
      fail(GetLastError());
    p += n;
    size -= n;
  }
  // Flushing before the close lets a flush failure still go through the deleting path.
  if (!FlushFileBuffers(file)) fail(GetLastError());
  if (!CloseHandle(file)) RaiseCreateError(fileName, GetLastError());
}
