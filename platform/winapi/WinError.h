#pragma once

#include <cstdarg>
#include <stdexcept>
#include <string>

#include "winapi/WinTypes.h"

// Windows error values: the calling thread's last error, the one place where host errors (errno values)
// become Windows errors, and the English texts FormatMessageW gives for them.

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return error == 0 ? S_OK : static_cast<HRESULT>((error & 0x0000FFFFu) | 0x80070000u);
}

// The Win32 error code for an errno value; 0 stays 0.
DWORD Win32ErrorFromErrno(int error);
// SetLastError(Win32ErrorFromErrno(error)); returns FALSE, for `return FailWithErrno(errno);`.
BOOL FailWithErrno(int error);
// SetLastError(error); returns FALSE.
BOOL FailWith(DWORD error);

// HRESULT_FROM_WIN32 of the above.
HRESULT HResultFromErrno(int error);

// The value ShellExecuteW answers for an errno value: one of its documented failure values (0 to 32).
int ShellExecuteErrorFromErrno(int error);

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x00002000;

// FORMAT_MESSAGE_FROM_SYSTEM with FORMAT_MESSAGE_IGNORE_INSERTS: the English text of a system error,
// ending in CR LF as Windows ends it, copied into buffer (nSize characters with the terminator). Returns
// the length without the terminator; 0 with ERROR_MR_MID_NOT_FOUND (317) for a value without a text,
// ERROR_INSUFFICIENT_BUFFER when it does not fit. Other sources and inserts are not built and raise
// NotBuiltError.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                     DWORD nSize, va_list* Arguments);

// The text FormatMessageW gives for an error, without the closing CR LF; empty for a value without one.
std::u16string SystemErrorText(DWORD error);

// A stand-in behaviour that is not built fails loudly with this, never with a silent success.
class NotBuiltError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
