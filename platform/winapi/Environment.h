#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "winapi/WinTypes.h"

// The emulated machine's environment: a process-wide table built once from the host's environment, with
// the Windows 10 values for the current user supplied where the host has no Windows value. Names are
// case-insensitive, as on Windows. The first read lays out the machine's folders.

// The Windows form: the length copied without the terminator; when the buffer is too small (or null), the
// size needed with the terminator; 0 when the variable is not set (or is empty).
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
// A null value removes the variable. FALSE for an empty name or one containing '='.
BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);

// The value, or an empty text when the variable is not set.
std::u16string GetEnvironmentValue(std::u16string_view name);

// Builds the table again from the host's environment (tests change the host's variables and SETUP_ROOT).
void ResetEnvironment();
