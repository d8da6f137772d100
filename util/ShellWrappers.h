#pragma once

#include "system/UnicodeString.h"

class TWindowHandle;

// The library's wrappers of platform services: 0 when done, -1 when not.

// Shows a plain informational message; returns 0 once the user has closed it.
int ShowInfoMessage(UnicodeString Text);

// Starts a file or program through the shell. A null Parameters or Directory means "not given" and
// reaches the shell as a null pointer; an empty one reaches it as an empty string.
int RunShellExecute(TWindowHandle* Handle, const UnicodeString& Verb, const UnicodeString& File,
                    const UnicodeString* Parameters, const UnicodeString* Directory, int ShowCommand);

// 0 with the chosen folder in Folder; -1 when cancelled or when the platform has no folder dialog.
int SelectFolder(const UnicodeString& Caption, const UnicodeString& StartFolder, UnicodeString& Folder);

// Always 0; without a clipboard service nothing is copied.
int CopyTextToClipboard(UnicodeString Text);
