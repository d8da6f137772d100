#pragma once

#include "winapi/HandleApi.h"
#include "winapi/WinError.h"
#include "winapi/WinTypes.h"

// Process creation on the emulated machine. A program is a host program file named *.exe (found through
// the drive map); it gets an argument vector split from the Windows command line, never a shell.

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

// Without an application name the program is the first element of the command line (quoted or up to the
// first blank; ".exe" is added to a name without an extension). A name without a folder is looked for as
// Windows does, in the calling program's folder, the current folder, C:\Windows\System32, C:\Windows and
// then the folders of the machine's PATH variable. The rest of the command line is split as
// CommandLineToArgvW splits it. The new process keeps running after the caller ends; its handles are
// closed with CloseHandle. On failure: FALSE, and GetLastError tells why (ERROR_FILE_NOT_FOUND,
// ERROR_BAD_EXE_FORMAT, ERROR_DIRECTORY ...). A creation flag or an environment block is not built
// (NotBuiltError).
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes,
                    BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);
