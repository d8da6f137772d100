#pragma once

#include <string>
#include <vector>

#include "winapi/WinTypes.h"

// What a process knows about how it was started, as Windows tells it.

// The running program as a path of the machine (C:\... or Z:\...). With a null module only; the length
// copied without the terminator, or nSize with ERROR_INSUFFICIENT_BUFFER when the path is cut short.
DWORD GetModuleFileNameW(HINSTANCE hModule, LPWSTR lpFilename, DWORD nSize);

// The process's command line, made once from the host's argument vector: the program, then every
// argument quoted so that CommandLineToArgvW gives back exactly the host's arguments.
LPCWSTR GetCommandLineW();

// Splits a command line as Windows does: the program name up to the closing quote or the first blank,
// then arguments by the quoting and backslash rules. An empty line gives the running program alone. The
// result is one block for LocalFree; null with the last error on failure.
LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);
// Frees what CommandLineToArgvW returned; returns null.
void* LocalFree(void* hMem);

// The arguments after the program name, split as CommandLineToArgvW splits them.
std::vector<std::u16string> SplitCommandLine(std::u16string_view parameters);
// One argument quoted so that CommandLineToArgvW gives it back unchanged.
std::u16string QuoteArgument(std::u16string_view argument);
