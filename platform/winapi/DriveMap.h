#pragma once

#include <filesystem>
#include <optional>

#include "system/UnicodeString.h"

// The emulated machine's drives: C: is $SETUP_ROOT/drive_c, Z: is the host root, a path without a drive
// is on C:. Every conversion between Windows and host paths goes through here.

// $SETUP_ROOT, or ${XDG_DATA_HOME:-$HOME/.local/share}/kelvory-setup; read on every call.
std::filesystem::path SetupRoot();

// The host path of a Windows path; nullopt when its drive is not mapped (the path is not found). The
// first use of a setup root lays out the machine's standard folders.
std::optional<std::filesystem::path> HostPathOf(const UnicodeString& windowsPath);

// The Windows form of a host path: C:\... under drive_c, Z:\... for any other folder.
UnicodeString WindowsPathOf(const std::filesystem::path& hostPath);

// The mapping alone, against a given setup root, without laying out any folder.
std::optional<std::filesystem::path> MapWindowsPath(const UnicodeString& windowsPath,
                                                    const std::filesystem::path& setupRoot);
