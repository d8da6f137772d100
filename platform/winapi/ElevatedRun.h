#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// What a process with root's rights takes from its environment and its display. Under pkexec the
// environment holds only what the user who asked relayed, and that user also serves the display, so
// neither may name a file, a socket or a bus for root to open: on Windows an elevated process takes no
// path from the standard user's session either.

// Whether a language variable's value names a locale rather than a path. The C library and ICU join such
// values to their folders, and refuse a path only for set-user-id programs.
bool NamesLocale(std::string_view value);

// Before the UI framework starts, once per process (later calls change nothing). With root's rights and no
// session bus named (DBUS_SESSION_BUS_ADDRESS unset or empty), the process uses none: the bus library would
// otherwise start one for root that outlives the program, or take one the display names. An administrator
// who names a bus keeps it. With a user who asked as well (ElevatedForAnotherUser):
// - LANG, LANGUAGE and LC_* values that name no locale are dropped;
// - the X display alone: QT_QPA_PLATFORM is xcb and no Wayland socket is named;
// - cursor themes are looked for in no folder (XCURSOR_PATH), whatever theme the display's resources or
//   settings name, so the X core cursors show;
// - the display's cookie is taken with that user's rights (TakeDisplayCookie).
// Returns the line for standard error that the cookie step gives, empty when there is none.
std::string PrepareElevatedRun();

// For a program started as the user with this id: when that is the user who asked, that user's own values
// of everything the preparation changed, the display's cookie included.
void GiveBackUsersEnvironment(uid_t uid, std::vector<std::string>* environment);
