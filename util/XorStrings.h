#pragma once

#include <cstdint>

#include "system/TMemoryStream.h"
#include "system/TStrings.h"
#include "system/UnicodeString.h"

// Record files: a string list as UTF-8 text (byte-order mark, CR LF after every line) with every byte
// combined with a one-byte key by XOR. The same key scrambles and unscrambles.

// A new stream (owned by the caller), positioned at its end, holding the scrambled form of list.
TMemoryStream* XorStringsToStream(TStrings* list, const uint8_t& Key);
// Writes the scrambled form to the file, replacing it atomically; 0.
int XorSaveStringsToFile(TStrings* list, const UnicodeString& fileName, const uint8_t& Key);
// Replaces list's lines by those of the scrambled file; -1, with list untouched, when there is no file.
int XorLoadStringsFromFile(const UnicodeString& fileName, TStrings* list, const uint8_t& Key);
// Combines the stream's whole content with the key in place; position and size stay; 0.
int XorMemoryStream(TMemoryStream* stream, const uint8_t& Key);
