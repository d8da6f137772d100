#pragma once

#include "winapi/WinTypes.h"

// The one place where host errors (errno values) become Windows error values.

constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return error == 0 ? S_OK : static_cast<HRESULT>((error & 0x0000FFFFu) | 0x80070000u);
}

// The Win32 error code (GetLastError's kind) for an errno value; 0 stays 0.
DWORD Win32ErrorFromErrno(int error);

// HRESULT_FROM_WIN32 of the above.
HRESULT HResultFromErrno(int error);

// The value ShellExecuteW answers for an errno value: one of its documented failure values (0 to 32).
int ShellExecuteErrorFromErrno(int error);
