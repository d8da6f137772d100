#pragma once

#include "system/UnicodeString.h"

// Small helpers over Windows-form paths; only GetHomeFolder asks the system.

UnicodeString DefaultDrive();
// The roaming application-data folder without a closing backslash; empty when it cannot be found.
UnicodeString GetHomeFolder();
// C: for C:\x, \\server\share for \\server\share\x, otherwise empty.
UnicodeString DriveOfPath(UnicodeString path);
// DriveOfPath followed by a backslash.
UnicodeString DriveRootOfPath(UnicodeString path);
UnicodeString FileNameWithoutExt(UnicodeString path);
// gz for C:\dir\archive.tar.gz; empty when the last element has no extension.
UnicodeString ExtensionWithoutDot(UnicodeString path);
bool PlaceholderPathCheck1(UnicodeString text);
bool PlaceholderPathCheck2(UnicodeString text);
