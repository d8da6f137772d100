#pragma once

#include <filesystem>
#include <string>

#include "winapi/WinTypes.h"

// The folders a Windows 10 machine has for its current user, laid out under a setup root the first time
// that root is used (a shortcut's folder must already exist, as on Windows). A program that embeds the
// command interpreter (resource KV_CMD_EXE) also places it as C:\Windows\System32\cmd.exe, replacing a
// copy that differs from its own. With root's rights the setup root must be sound (RootMachine.h): one that
// is not is left as it is and gives ERROR_ACCESS_DENIED, now and on every later call; the profile folders of
// another user are made in that user's machine with that user's rights (DriveMap.h).
DWORD EnsureMachineFolders(const std::filesystem::path& setupRoot);

// The Windows user name of this process: the host user, or under pkexec the user who asked for
// elevation (PKEXEC_UID), so an elevated process keeps the caller's user folders.
std::u16string MachineUserName();

// The user name as above; *pcbBuffer counts characters with the terminator (and gets the size needed
// with ERROR_INSUFFICIENT_BUFFER when the buffer is too small).
BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer);
