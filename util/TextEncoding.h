#pragma once

#include "system/UnicodeString.h"

class TMemo;
class TStreamReader;

// The encoding code of a text file, 0 to 7: 0 the file cannot be opened; 1 binary (a zero byte, no
// byte-order mark); 2 ASCII (every byte below 0x80, or an empty file); 3 UTF-8 with its mark (EF BB BF);
// 4 UTF-8 without it; 5 UTF-16 LE (FF FE); 6 UTF-16 BE (FE FF); 7 ANSI (bytes of 0x80 or above that are
// not valid UTF-8).

// Looks at the byte-order mark and then at most the first 4096 bytes of the file. A UTF-8 character cut
// off at the end of those bytes counts as invalid.
int DetectTextEncoding(UnicodeString path);
// "unknown", "binary", "ascii", "utf8bom", "utf8nobom", "utf16le", "utf16be", "ansi"; empty for any other
// code.
UnicodeString TextEncodingName(int code);
// A reader that decodes the file as its detected class says; the caller frees it.
TStreamReader* OpenTextReader(UnicodeString path, int bufferSize);
// Appends the file to the memo's lines: one line per text line, or the whole file as one entry when it
// is ANSI, ASCII or binary. -1 when the file does not exist.
int LoadTextFileToMemo(UnicodeString path, TMemo* memo);
