#pragma once

#include "winapi/WinTypes.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;

// The shell's "open" and "runas" verbs on the emulated machine, never through a shell: a URL or mailto:
// goes to xdg-open, an existing *.exe is a host program started directly, another existing file goes to
// xdg-open; "runas" starts the program elevated (through pkexec unless already root). The result is above
// 32 on success, else the shell's failure value (2 file not found, 3 path not found, 5 access denied,
// 31 no association ...). Started programs outlive the caller.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int showCommand);

// TRUE when the process runs with an administrator's rights: here, root's (effective uid 0).
BOOL IsUserAnAdmin();
