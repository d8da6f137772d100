#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

// A desktop session of its own below a folder, for a program started as a separate process on a private
// X server: its home and XDG folders lie there, so nothing it writes reaches the real user's.

// The session's folders below the folder.
inline constexpr std::array<const char*, 5> kSessionFolders = {"home", "xdg-data", "xdg-config", "xdg-cache",
                                                               "runtime"};

// Makes them; the runtime folder is the owner's alone, as the XDG rules ask of it.
void MakeSessionFolders(const std::filesystem::path& folder);

// The environment of a program in that session on the display, with its emulated machine at setupRoot. The
// sanitizer options of this process pass on, so a sanitizer build's child reports as its tests expect.
std::vector<std::string> SessionEnvironment(const std::filesystem::path& folder, const std::string& display,
                                            const std::filesystem::path& setupRoot);
