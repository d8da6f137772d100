#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The display's cookie of a process with root's rights that a user asked for through pkexec. The display
// connection reads the X authority file that XAUTHORITY names; the asking user named it, so root must not
// open it with root's rights, or that user could have any file root may read sent to a display of their
// choosing. On Windows an elevated process never opens a file the standard user names; here the
// connection must, so it gets a private copy of what the user could read.

// Before the UI framework opens the display. With root's rights and an asking user (ElevatingUser, with an
// account): reads the file that XAUTHORITY names with that user's rights, without blocking and through no
// link of /proc, a regular file of at most 64 KiB, and points XAUTHORITY at a sealed copy that only this
// process can reach (/proc/self/fd/N). When the user cannot read it, it is no regular file or it is larger,
// XAUTHORITY is unset, or PKEXEC_UID names no user with an account (ElevatedForAnotherUser without
// ElevatingUser's id, say), the connection gets no cookie at all: XAUTHORITY names an empty file, so that no
// file in root's home is read in its place. Returns the line for standard error that names the file and why
// it is not used; empty when it is, and when nothing was named. Without an asking user nothing changes:
// whoever started root named the file. Once per process; later calls change nothing.
std::string TakeDisplayCookie();

// The private copy's descriptor, -1 when there is none. A program started with root's rights keeps it under
// the same number, so XAUTHORITY names the copy there too.
int DisplayCookieFd();

// For a program started as the user with this id: when that is the asking user and the cookie was taken,
// the user's own XAUTHORITY in place of the private copy (none when the user had none).
void GiveBackDisplayCookie(uid_t uid, std::vector<std::string>* environment);
