#pragma once

#include "system/UnicodeString.h"

// Text-editing routines. A character is one UTF-16 code unit. Positions count from 1, from the left or
// from the right (n = 1 is the last character, or for an insertion the end of the text).
//
// Status routines return 0 when they did their work and -1 when they did not; the new text goes to the
// last parameter, which is written only on 0 (CollapseDoubleSpaces writes it always). The positional
// routines, PrependText, AppendText, the separator inserters and the case changes end their result at
// the first U+0000 of their input.
//
// Letters, white space and punctuation are the ASCII classes only; every other character is copied
// unchanged by the case changes.

int InsertTextAt(UnicodeString text, int pos, UnicodeString piece, UnicodeString& out);
int InsertTextFromRight(UnicodeString text, int n, UnicodeString piece, UnicodeString& out);
// Grows the text where piece reaches past its end.
int OverwriteTextAt(UnicodeString text, int pos, UnicodeString piece, UnicodeString& out);
// Keeps the length: piece's last character replaces the n-th from the right, and what of piece would
// fall before the first character is dropped.
int OverwriteTextFromRight(UnicodeString text, int n, UnicodeString piece, UnicodeString& out);
// Removes up to count characters; -1 when nothing would be left.
int DeleteTextAt(UnicodeString text, int pos, int count, UnicodeString& out);
int DeleteTextFromRight(UnicodeString text, int n, int count, UnicodeString& out);
// The count characters from `from` are put back to begin at position `to` of the result.
int MoveTextAt(UnicodeString text, int from, int count, int to, UnicodeString& out);
// The count characters ending at the a-th from the right are put back to end at the b-th from the right.
int MoveTextFromRight(UnicodeString text, int a, int count, int b, UnicodeString& out);

// -1 when either text is empty.
int PrependText(UnicodeString text, UnicodeString prefix, UnicodeString& out);
int AppendText(UnicodeString text, UnicodeString suffix, UnicodeString& out);
UnicodeString PrependedText(UnicodeString text, UnicodeString prefix);
UnicodeString AppendedText(UnicodeString text, UnicodeString suffix);

// Runs of spaces (U+0020) become one; -1 when there was no run, with out a copy of text.
int CollapseDoubleSpaces(UnicodeString text, UnicodeString& out);
// flags: the low bits of TReplaceFlags, 1 every occurrence, 2 ignore case. -1 when pattern does not occur.
int RemoveText(UnicodeString text, UnicodeString pattern, int flags, UnicodeString& out);

// Puts separator before each ch that follows neither a separator nor the start of the text.
int InsertSeparatorBefore(UnicodeString text, WideChar separator, WideChar ch, UnicodeString& out);
int InsertSpaceBefore(UnicodeString text, WideChar ch, UnicodeString& out);
int CountMissingSeparatorsBefore(UnicodeString text, WideChar separator, WideChar ch);
// Puts separator after each ch that is followed by a character other than separator (ch included).
int InsertSeparatorAfter(UnicodeString text, WideChar separator, WideChar ch, UnicodeString& out);
int InsertSpaceAfter(UnicodeString text, WideChar ch, UnicodeString& out);
int CountMissingSeparatorsAfter(UnicodeString text, WideChar separator, WideChar ch);

// Always 0; characters below U+0021 go.
int TrimTextLeft(UnicodeString text, UnicodeString& out);
int TrimTextRight(UnicodeString text, UnicodeString& out);
// Cut to width, or fill put in front (width - length) times.
UnicodeString PadLeft(UnicodeString text, int width, UnicodeString fill);

UnicodeString SentenceCase(UnicodeString text);
UnicodeString TitleCase(UnicodeString text);
// One draw of the C run time's rand per letter: odd lower-cases, even upper-cases.
UnicodeString RandomCase(UnicodeString text);
UnicodeString SwapCase(UnicodeString text);
