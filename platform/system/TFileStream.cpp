#include "system/TFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "system/Exception.h"
#include "winapi/DriveMap.h"

namespace {

bool IsProgramName(const std::filesystem::path& host) {
  std::string ext = host.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".exe";
}

mode_t CreationMode(const std::filesystem::path& host) {
  return IsProgramName(host) ? 0777 : 0666;
}

// The host's errno as the Windows message the program would show.
UnicodeString ReasonOf(int error, const std::filesystem::path& host) {
  switch (error) {
    case ENOENT: {
      std::error_code ec;
      return std::filesystem::is_directory(host.parent_path(), ec)
                 ? "The system cannot find the file specified"
                 : "The system cannot find the path specified";
    }
    case ENOTDIR:
      return "The system cannot find the path specified";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return "Access is denied";
    case ENOSPC:
      return "There is not enough space on the disk";
    case ENAMETOOLONG:
      return "The filename or extension is too long";
    default:
      return std::strerror(error);
  }
}

[[noreturn]] void RaiseCreateError(const UnicodeString& fileName, const UnicodeString& reason) {
  throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
}

[[noreturn]] void RaiseOpenError(const UnicodeString& fileName, const UnicodeString& reason) {
  throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
}

const char* kPathNotFound = "The system cannot find the path specified";

// 0 when everything was written and flushed to the disk, otherwise the errno.
int WriteAndSync(int fd, const uint8_t* data, int64_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= n;
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode) : TFileStream(fileName, mode, 0) {}

TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode, uint32_t) : fileName_(fileName) {
  const bool create = (mode & fmCreate) == fmCreate;
  const std::optional<std::filesystem::path> host = HostPathOf(fileName);
  if (!host) {
    if (create) RaiseCreateError(fileName, kPathNotFound);
    RaiseOpenError(fileName, kPathNotFound);
  }
  if (create) {
    fd_ = ::open(host->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, CreationMode(*host));
    if (fd_ < 0) RaiseCreateError(fileName, ReasonOf(errno, *host));
  } else {
    int flags = O_RDONLY;
    if ((mode & 3) == fmOpenWrite) flags = O_WRONLY;
    if ((mode & 3) == fmOpenReadWrite) flags = O_RDWR;
    fd_ = ::open(host->c_str(), flags | O_CLOEXEC);
    if (fd_ < 0) RaiseOpenError(fileName, ReasonOf(errno, *host));
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    if (create) RaiseCreateError(fileName, "Access is denied");
    RaiseOpenError(fileName, "Access is denied");
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (position < 0) throw EStreamError("Stream seek error on \"" + fileName_ + "\"");
  return position;
}

void TFileStream::SetSize(int64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    throw EStreamError("Cannot change the size of \"" + fileName_ + "\"");
  }
  if (Position() > size) SetPosition(size);
}

void WriteFileAtomically(const UnicodeString& fileName, const void* data, int64_t size) {
  const std::optional<std::filesystem::path> host = HostPathOf(fileName);
  if (!host) RaiseCreateError(fileName, kPathNotFound);
  std::error_code ec;
  if (std::filesystem::is_directory(*host, ec)) RaiseCreateError(fileName, "Access is denied");

  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = *host;
  temp += ".kvtmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CreationMode(*host));
  if (fd < 0) RaiseCreateError(fileName, ReasonOf(errno, *host));
  if (const int error = WriteAndSync(fd, static_cast<const uint8_t*>(data), size); error != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    RaiseCreateError(fileName, ReasonOf(error, *host));
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), host->c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    RaiseCreateError(fileName, ReasonOf(error, *host));
  }
}
