#include "winapi/WinError.h"

#include <cerrno>

DWORD Win32ErrorFromErrno(int error) {
  switch (error) {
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
      return 4;  // ERROR_TOO_MANY_OPEN_FILES
    case ENOSPC:
    case EDQUOT:
      return 112;  // ERROR_DISK_FULL
    case ENAMETOOLONG:
      return 206;  // ERROR_FILENAME_EXCED_RANGE
    case EIO:
      return 1117;  // ERROR_IO_DEVICE
    default:
      return 31;  // ERROR_GEN_FAILURE
  }
}

HRESULT HResultFromErrno(int error) {
  if (error == ENOMEM) return E_OUTOFMEMORY;
  return HRESULT_FROM_WIN32(Win32ErrorFromErrno(error));
}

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
