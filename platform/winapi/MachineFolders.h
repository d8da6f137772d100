#pragma once

#include <filesystem>

#include "system/UnicodeString.h"

// The folders a Windows 10 machine has for its current user, laid out under a setup root the first time
// that root is used (a shortcut's folder must already exist, as on Windows).
void EnsureMachineFolders(const std::filesystem::path& setupRoot);

// The Windows user name of this process: the host user, or under pkexec the user who asked for
// elevation (PKEXEC_UID), so an elevated process keeps the caller's user folders.
UnicodeString MachineUserName();
