#pragma once

#include "system/TRegEx.h"
#include "system/UnicodeString.h"

// File masks with * (any run of characters, dots included) and ? (one character other than a dot; in
// first place, or before a dot, also none). A final ".*" stands for an optional extension. Every other
// character of a mask stands for itself.

// The anchored PCRE pattern of a mask: "*.txt" gives "^.*\.txt$".
UnicodeString WildcardToRegEx(UnicodeString mask);
// True when the whole text matches the mask; PCRE matches the mask's pattern without backtracking, so the
// time grows with the text times the mask, whatever the stars.
bool WildcardMatch(UnicodeString text, UnicodeString mask, bool caseSensitive);
bool IsRegExMatch(const UnicodeString& text, const UnicodeString& pattern, const TRegExOptions& options);
// The first of the length bytes at data that equals *sought in either ASCII letter case; null when none.
const char* FindCharNoCase(const char* data, const char* sought, int length);
