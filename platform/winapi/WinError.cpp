/*
 * Keeps a per-thread last error value and translates host errno values into Win32 error codes,
 * HRESULTs and ShellExecuteW failure values. Win32ErrorFromErrno is the central mapping, and
 * FailWithErrno and HResultFromErrno build on it; ShellExecuteErrorFromErrno keeps a table of its
 * own. SystemErrorText looks values up in a fixed table of English texts, and FormatMessageW
 * appends CR LF to that text and copies it into the caller's buffer, recording failures in the
 * same last error.
 */
#include "winapi/WinError.h"

#include <cerrno>
#include <cstring>

namespace {

// thread_local gives each thread its own value, starting at ERROR_SUCCESS, so a failure on one
// thread never shows in another thread's GetLastError.
thread_local DWORD t_lastError = ERROR_SUCCESS;

constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;

// The texts are string literals with static storage. Because inserts are ignored, a text such as
// the one with %1 comes back with %1 as it is.
struct ErrorText {
  DWORD error;
  const char16_t* text;
};

// The English FormatMessageW texts of every error value this layer produces.
constexpr ErrorText kTexts[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, u"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command."},
    {ERROR_BAD_FORMAT, u"An attempt was made to load a program with an incorrect format."},
    {ERROR_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
    {ERROR_NO_MORE_FILES, u"There are no more files."},
    {ERROR_GEN_FAILURE, u"A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION,
     u"The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_EOF, u"Reached the end of the file."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_DISK_FULL, u"There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, u"This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_NEGATIVE_SEEK, u"An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, u"%1 is not a valid Win32 application."},
    {ERROR_FILE_TOO_LARGE, u"The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_ENVVAR_NOT_FOUND, u"The system could not find the environment option that was entered."},
    {ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_NO_MORE_ITEMS, u"No more data is available."},
    {ERROR_DIRECTORY, u"The directory name is invalid."},
    {ERROR_INVALID_FLAGS, u"Invalid flags."},
    {ERROR_BADKEY, u"The configuration registry key is invalid."},
    {ERROR_CANTREAD, u"The configuration registry key could not be read."},
    {ERROR_CANTWRITE, u"The configuration registry key could not be written."},
    {ERROR_REGISTRY_CORRUPT,
     u"The registry is corrupted. The structure of one of the files containing registry data is corrupted, "
     u"or "
     u"the system's memory image of the file is corrupted, or the file could not be recovered because the "
     u"alternate copy or log was absent or corrupted."},
    {ERROR_KEY_DELETED, u"Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_IO_DEVICE, u"The request could not be performed because of an I/O device error."},
    {ERROR_CANCELLED, u"The operation was canceled by the user."},
};

}  // namespace

DWORD GetLastError() {
  return t_lastError;
}

void SetLastError(DWORD dwErrCode) {
  t_lastError = dwErrCode;
}

DWORD Win32ErrorFromErrno(int error) {
  switch (error) {
    // Several errno values collapse into one Win32 code, so the mapping cannot be reversed; any
    // value not listed, for example EAGAIN, becomes ERROR_GEN_FAILURE.
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC:
      return ERROR_BAD_FORMAT;
    case ETXTBSY:
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EFBIG:
      return ERROR_FILE_TOO_LARGE;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EIO:
      return ERROR_IO_DEVICE;
    default:
      return ERROR_GEN_FAILURE;
  }
}

BOOL FailWithErrno(int error) {
  SetLastError(Win32ErrorFromErrno(error));
  return FALSE;
}

BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

HRESULT HResultFromErrno(int error) {
  // ENOMEM is singled out to give E_OUTOFMEMORY rather than the wrapped ERROR_NOT_ENOUGH_MEMORY.
  // Every other value is wrapped: for example, ENOENT gives 2 and then 0x80070002, and 0 gives
  // S_OK.
  if (error == ENOMEM) return E_OUTOFMEMORY;
  return HRESULT_FROM_WIN32(Win32ErrorFromErrno(error));
}

// The mapping differs from Win32ErrorFromErrno: ENAMETOOLONG means path not found and EISDIR a bad
// format here, where the Win32 mapping gives ERROR_FILENAME_EXCED_RANGE and ERROR_ACCESS_DENIED.
int ShellExecuteErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return 2;  // SE_ERR_FNF
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return 3;  // SE_ERR_PNF
    case EACCES:
    case EPERM:
      return 5;  // SE_ERR_ACCESSDENIED
    case ENOMEM:
      return 8;  // SE_ERR_OOM
    case ENOEXEC:
    case EISDIR:
      return 11;  // ERROR_BAD_FORMAT
    case ETXTBSY:
    case EBUSY:
      return 26;  // SE_ERR_SHARE
    default:
      return 0;  // out of memory or resources: the catch-all Windows gives
  }
}

std::u16string SystemErrorText(DWORD error) {
  // A linear search over the table. A value without an entry yields an empty text, which
  // FormatMessageW treats as not found, so no entry may have an empty text.
  for (const ErrorText& e : kTexts) {
    if (e.error == error) return e.text;
  }
  return std::u16string();
}

DWORD FormatMessageW(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPWSTR lpBuffer, DWORD nSize,
                     va_list*) {
  constexpr DWORD kBuilt = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // The low byte is accepted and ignored. Any other flag bit, such as
  // FORMAT_MESSAGE_ALLOCATE_BUFFER, or a missing FROM_SYSTEM or IGNORE_INSERTS, throws. The
  // source, language and arguments are never read.
  if ((dwFlags & ~(kBuilt | 0xFF)) != 0 || (dwFlags & kBuilt) != kBuilt)
    throw NotBuiltError("FormatMessageW: only system texts without inserts are built");
  std::u16string text = SystemErrorText(dwMessageId);
  if (text.empty()) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  text += u"\r\n";
  // nSize counts the terminator, so it must exceed the text length. Example: "Invalid flags." is
  // 14 characters and 16 with CR LF, so nSize must be at least 17 and the call returns 16.
  if (lpBuffer == nullptr || nSize <= text.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpBuffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return static_cast<DWORD>(text.size());
}
