#pragma once

#include <cstdint>

#include "system/UnicodeString.h"
#include "util/TLinkedList.h"

class TStrings;
class TStringList;

struct TTwoStringEntry {
  UnicodeString First;
  UnicodeString Second;
};

// An ordered list of text pairs over TLinkedList. The list owns its entries and their texts; the two
// moves hand entries from one list to another without copying them.
class TNqTwoStringList {
 public:
  TNqTwoStringList();
  TNqTwoStringList(UnicodeString First, UnicodeString Second);
  // One pair per line: the text before the first separator and the text after it. A null lines gives an
  // empty list; a null separator pointer raises EArgumentException.
  TNqTwoStringList(const TStrings* Lines, WideChar Separator);
  TNqTwoStringList(const TStrings* Lines, const WideChar* Separator);
  ~TNqTwoStringList();
  TNqTwoStringList(const TNqTwoStringList&) = delete;
  TNqTwoStringList& operator=(const TNqTwoStringList&) = delete;

  int Add(UnicodeString First, UnicodeString Second);
  int AddNumbered(int ACount);
  int Insert(int Index, UnicodeString First, UnicodeString Second);
  int Delete(int Index);
  int Exchange(int Index1, int Index2);
  int Clear();
  int Count() const;
  bool IsEmpty() const;
  // Outside 0..Count-1 these give an empty text.
  UnicodeString GetFirst(int Index) const;
  UnicodeString GetSecond(int Index) const;
  // The second text when Which is 1, the first otherwise.
  UnicodeString GetString(int Which, int Index) const;
  int IndexOfFirst(UnicodeString Text) const;
  int IndexOfSecond(UnicodeString Text) const;
  int IndexOf(int Which, UnicodeString Text) const;
  int SortByFirst();
  int SortBySecond();
  // Given the list itself, these refuse with -1 and change nothing.
  int MoveFrom(TNqTwoStringList& Other);
  int MoveAppend(TNqTwoStringList& Other);
  TNqTwoStringList* Clone() const;
  int ShowDebugView();
  // A placeholder member: takes nothing, changes nothing, returns 0.
  int Reserved() const;

 private:
  TTwoStringEntry* Entry(int Index) const;
  void AddSplit(const UnicodeString& Line, WideChar Separator);
  void FillFromLines(const TStrings* Lines, WideChar Separator);
  void ReleaseEntries();
  int SortBy(bool BySecond);
  int IndexOfText(bool InSecond, const UnicodeString& Text) const;

  TLinkedList* List;
};

TNqTwoStringList* MakeTwoStringList(const TStrings* Lines, WideChar Separator);
TNqTwoStringList* MakeTwoStringList(const TStrings* Lines, const WideChar* Separator);
// The pieces of Text between delimiters, empty pieces included; an empty text gives no pieces.
TStringList* SplitToStringList(UnicodeString Text, WideChar Delimiter);
