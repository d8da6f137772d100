#pragma once

#include "winapi/WinTypes.h"

// Files and folders on the emulated machine, with Win32's names (see DriveMap.h). A missing last element
// is ERROR_FILE_NOT_FOUND, a missing folder on the way ERROR_PATH_NOT_FOUND.

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;
constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

struct OVERLAPPED;

// Opens or creates a file. A folder opens only with FILE_FLAG_BACKUP_SEMANTICS (for
// GetFileInformationByHandle); otherwise it is ERROR_ACCESS_DENIED. CREATE_ALWAYS writes a new file
// beside the old one and puts it in the old one's place when the handle is closed (see HostFile.h): a
// crash before that leaves the old file whole; an existing file is reported with ERROR_ALREADY_EXISTS as
// the last error of the successful call, as on Windows. The share modes are accepted and not enforced
// (the host has no share locks); a template file or overlapped input is not built (NotBuiltError).
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              OVERLAPPED* lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               OVERLAPPED* lpOverlapped);
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod);
BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
BOOL SetEndOfFile(HANDLE hFile);
BOOL FlushFileBuffers(HANDLE hFile);

struct BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
};
BOOL GetFileInformationByHandle(HANDLE hFile, BY_HANDLE_FILE_INFORMATION* lpFileInformation);

enum FILE_INFO_BY_HANDLE_CLASS { FileDispositionInfo = 4 };
struct FILE_DISPOSITION_INFO {
  BOOL DeleteFile;
};
// FileDispositionInfo only: with DeleteFile TRUE the file goes when the handle is closed (a file being
// created with CREATE_ALWAYS is then never put in place).
BOOL SetFileInformationByHandle(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass,
                                LPVOID lpFileInformation, DWORD dwBufferSize);

// The attributes of the file or folder itself: a link is FILE_ATTRIBUTE_REPARSE_POINT, whatever it
// points to. INVALID_FILE_ATTRIBUTES with the last error when there is nothing.
DWORD GetFileAttributesW(LPCWSTR lpFileName);
// One level: ERROR_ALREADY_EXISTS, or ERROR_PATH_NOT_FOUND for a missing parent.
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// An empty folder: ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file.
BOOL RemoveDirectoryW(LPCWSTR lpPathName);
// A file or a link (never what it points to); a folder is ERROR_ACCESS_DENIED.
BOOL DeleteFileW(LPCWSTR lpFileName);
// A rename; MOVEFILE_REPLACE_EXISTING replaces an existing file in one step, MOVEFILE_WRITE_THROUGH
// returns only once the change is on the disk. Other flags are not built (NotBuiltError).
BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);

// Not a Win32 function: what a caller would read from an object's owner and access list (GetSecurityInfo),
// reduced to the one question asked of a state file before an administrator acts on what it says. Sets
// *pAdministratorOnly to TRUE when only an administrator can change the file or folder behind the handle:
// root owns it, and neither others nor its group (unless that is root's own group) may write it. FALSE
// with the last error when the handle cannot be asked.
BOOL GetFileAdministratorOnly(HANDLE hFile, BOOL* pAdministratorOnly);
