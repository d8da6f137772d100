#pragma once

#include "system/TStrings.h"
#include "system/UnicodeString.h"

// Removal of files and folders that the running program cannot remove itself, its own executable among
// them: a batch file beside the executable ("selfbat.bat") waits until the files can be deleted, deletes
// them, removes the folders and then itself. The batch runs hidden in the command interpreter.

// Does not return once the batch was started: the process ends with exit code 0. -1 when the interpreter
// was not started (the batch file stays on disk). -2 when the batch was not written because a path cannot
// be carried safely by a batch line (a character outside the ANSI code page, a double quote, '%', a
// wildcard or a control character) or a folder has no parent folder. An error while saving the batch
// file raises the file exception.
int RunSelfDeleteBatch(TStrings* files, TStrings* folders);
int RunSelfDeleteBatchForFile(UnicodeString file);
int RunSelfDeleteBatchForFiles(TStrings* files);
