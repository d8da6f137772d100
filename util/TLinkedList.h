#pragma once

#include <cstdint>

struct TLinkedListNode {
  TLinkedListNode* Next;
  TLinkedListNode* Prev;
  void* Item;
};

struct TLinkedListCursor {
  int32_t Index;
  TLinkedListNode* Node;
};

// A doubly linked list of untyped item pointers with a cursor. Every access by position walks from the
// cursor; structural operations keep the cursor on a valid node at its true index, reads never move it.
// The list owns its nodes and cursor record, never the items.
//
// Operations that take another list refuse the list itself with -1 and change nothing (a new list result
// is never affected: those operations take no other list).
class TLinkedList {
 public:
  TLinkedList();
  ~TLinkedList();
  TLinkedList(const TLinkedList&) = delete;
  TLinkedList& operator=(const TLinkedList&) = delete;

  int Clear();
  int Add(void* item);
  int AddLast(void* item);
  int AddEmpty();
  int AddFirst(void* item);
  int Insert(int32_t position, void* item);
  int Delete(int32_t position);
  int DeleteFirst();
  int DeleteLast();
  void* PopFirst();
  void* PopLast();

  int32_t GetCount() const;
  bool IsEmpty() const;
  void* FirstItem() const;
  void* LastItem() const;
  int32_t CursorIndex() const;
  void* ItemByPos(int32_t position) const;
  TLinkedListNode* NodeByPos(int32_t position) const;
  int SetItem(int32_t position, void* item);
  int32_t IndexOf(void* item) const;
  int Exchange(int32_t a, int32_t b);
  int MoveFrom(TLinkedList* other);
  int MoveAppend(TLinkedList* other);
  int Dump() const;

  // Ranges inside one list.
  int DeleteRange(int32_t first, int32_t last);
  int DeleteCount(int32_t position, int32_t number);
  int DeleteAtMost(int32_t position, int32_t number);
  int DeleteFrom(int32_t position);
  int DeleteUpTo(int32_t position);
  int SetCount(int32_t number);
  int DeleteNullItems();
  int Move(int32_t from, int32_t to);
  int MoveRange(int32_t first, int32_t last, int32_t target);
  int ExchangeRanges(int32_t first1, int32_t last1, int32_t first2, int32_t last2);
  int Reverse();
  int32_t CountNodes() const;
  int32_t CountBetween(TLinkedListNode* start, TLinkedListNode* end) const;

  // Copies into new lists (owned by the caller) and transfers between two lists.
  TLinkedList* ExtractRange(int32_t first, int32_t last);
  TLinkedList* CopyItem(int32_t position) const;
  TLinkedList* CopyRange(int32_t first, int32_t last) const;
  TLinkedList* Clone() const;
  int CopyAppend(TLinkedList* other);
  int MovePrepend(TLinkedList* other);
  int MoveInsert(int32_t position, TLinkedList* other);
  int MoveRangeFrom(int32_t position, TLinkedList* other, int32_t first, int32_t last);

  TLinkedListNode* First;
  TLinkedListNode* Last;
  int32_t Count;
  TLinkedListCursor* Cursor;

 private:
  static TLinkedListNode* NewNode(void* item);
  // Walks from the cursor; null outside 0..Count-1.
  TLinkedListNode* Walk(int32_t position) const;
  void SetCursor(int32_t index, TLinkedListNode* node);
  void ResetEmpty();
  // Unlinks the chain first..last (n nodes), joining its neighbours; the cursor is the caller's business.
  void Unlink(TLinkedListNode* first, TLinkedListNode* last, int32_t n);
  // Links the chain first..last (n nodes) in front of before, or after Last when before is null.
  void LinkBefore(TLinkedListNode* before, TLinkedListNode* first, TLinkedListNode* last, int32_t n);
  static void FreeChain(TLinkedListNode* first, TLinkedListNode* last);
  // Deletes the n nodes first..last standing from position p with the cursor rules shared by the deleting
  // operations; endCursorToFirst picks {0, First} over {p - 1, Last} when the range reached the end.
  void DeleteSpan(int32_t p, TLinkedListNode* first, TLinkedListNode* last, int32_t n, bool endCursorToFirst);
  void TakeAll(TLinkedList* other);
};
