#pragma once

#include <filesystem>
#include <string>

#include "winapi/WinTypes.h"

// The folders a Windows 10 machine has for its current user, laid out under a setup root the first time
// that root is used (a shortcut's folder must already exist, as on Windows). A program that embeds the
// command interpreter (resource KV_CMD_EXE) also places it as C:\Windows\System32\cmd.exe, replacing a
// copy that differs from its own.
void EnsureMachineFolders(const std::filesystem::path& setupRoot);

// The Windows user name of this process: the host user, or under pkexec the user who asked for
// elevation (PKEXEC_UID), so an elevated process keeps the caller's user folders.
std::u16string MachineUserName();

// The user name as above; *pcbBuffer counts characters with the terminator (and gets the size needed
// with ERROR_INSUFFICIENT_BUFFER when the buffer is too small).
BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer);
