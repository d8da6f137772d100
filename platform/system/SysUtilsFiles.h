#pragma once

#include "system/UnicodeString.h"

// The run-time library's file and folder routines. Paths are Windows paths (backslash, drive letter);
// the drive map turns them into host paths. A path on an unmapped drive does not exist.

// A file (not a folder) exists at the path; links are followed.
bool FileExists(const UnicodeString& fileName, bool followLink = true);
// A folder exists at the path; links are followed.
bool DirectoryExists(const UnicodeString& directory, bool followLink = true);
// Creates one folder; false when it exists already or its parent folder is missing.
bool CreateDir(const UnicodeString& dir);
// Creates the folder and every missing parent; true when the folder exists afterwards. An empty path
// raises EInOutError.
bool ForceDirectories(const UnicodeString& dir);
// Deletes a file (not a folder).
bool DeleteFile(const UnicodeString& fileName);
// Removes an empty folder.
bool RemoveDir(const UnicodeString& dir);

// Path texts, with Windows semantics: the delimiters are '\' and, for the drive, ':'.
UnicodeString ExtractFilePath(const UnicodeString& fileName);
UnicodeString ExtractFileName(const UnicodeString& fileName);
// "C:" for C:\x, "\\server\share" for \\server\share\x, otherwise empty.
UnicodeString ExtractFileDrive(const UnicodeString& fileName);
// The extension with its full stop; empty when the last element has none.
UnicodeString ExtractFileExt(const UnicodeString& fileName);
UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension);
UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path);
UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path);

// A variable of the Windows environment; empty when it is not set.
UnicodeString GetEnvironmentVariable(const UnicodeString& name);
// The current user's roaming application-data folder, without a closing backslash.
UnicodeString GetHomePath();

// ParamStr(0) is the running program as a Windows path; 1..ParamCount() the arguments; any other index
// gives an empty text.
UnicodeString ParamStr(int index);
int ParamCount();
