#pragma once

#include <filesystem>
#include <string>

#include "winapi/WinTypes.h"

// Root's machine folder. Windows closes Program Files, ProgramData, Windows, the public desktop and
// HKEY_LOCAL_MACHINE to a standard user; here a process with root's rights works only in a machine folder
// that root owns from the host root down, which no other user can change, so that nothing root starts,
// loads or writes there by name can be another user's. A process without root's rights keeps a machine of
// its own and is not asked.
//
// A sound folder: root owns it and every folder above it up to /, and no other user can change any of
// them: none is writable by its group or by others. A folder above it may be sticky and writable by all
// (as /tmp) when the entry on the way in it is root's, since then no one else can remove or rename that
// entry; the folder itself never may, or anyone could make the machine's folders in it first. A symbolic
// link on the way counts when root owns it; its target is checked as any other folder on the way.

// What is wrong with the host folder for root's work, as a sentence's end ("/home/ana belongs to the user
// ana", "every user can change /srv/machine"); empty when it is sound.
std::u16string AdministratorFolderProblem(const std::filesystem::path& folder);

// For a process with root's rights, what is wrong with its machine folder (SETUP_ROOT, else
// /var/lib/kelvory-setup), made as root's with the folders it lacks when those above it are sound. Asked
// once per machine folder; empty when it is sound, and always for a process without root's rights.
std::u16string MachineFolderProblem();
// The same for a given machine folder; what the file functions ask before they touch a machine.
std::u16string MachineFolderProblem(const std::filesystem::path& setupRoot);

// The host folder that holds the running program.
std::filesystem::path ProgramFolder();
// For a process with root's rights, what is wrong with the folder that holds the running program; empty
// when it is sound, and always for a process without root's rights.
std::u16string ProgramFolderProblem();
