/*
 * Keeps an ordered, doubly linked chain of untyped item pointers together with a cursor record
 * {Index, Node} that always names a real node and its true position, or {-1, null} when the list
 * is empty. Every access by position goes through Walk, which steps from the cursor, so each
 * structural operation must fix the cursor after relinking. Relinking goes through Unlink and
 * LinkBefore, which keep First, Last and Count right but leave the cursor alone. Deletions funnel
 * into DeleteSpan, which frees the nodes and applies the shared cursor rules. Nodes and the cursor
 * record belong to the list; items are never freed.
 */
#include "util/TLinkedList.h"

#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "system/Exception.h"

namespace {

// Turns an allocation failure into the program's own out-of-memory exception; it never returns.
void ThrowOutOfMemory() {
  throw EOutOfMemory("Out of memory: no room for a list node");
}

}  // namespace

// The cursor record is allocated once here and lives until the destructor; {-1, null} is the
// empty-list state that every emptying operation restores.
TLinkedList::TLinkedList() : First(nullptr), Last(nullptr), Count(0), Cursor(nullptr) {
  try {
    Cursor = new TLinkedListCursor{-1, nullptr};
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory();
  }
}

TLinkedList::~TLinkedList() {
  if (First != nullptr) FreeChain(First, Last);
  delete Cursor;
}

TLinkedListNode* TLinkedList::NewNode(void* item) {
  try {
    return new TLinkedListNode{nullptr, nullptr, item};
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory();
  }
  return nullptr;
}

// Steps Next or Prev from the cursor, whichever way the target lies, so a read near the cursor is
// cheap but a read far from it costs up to Count steps; the cursor itself is never moved here.
// Example: cursor at 5, position 2 takes three Prev steps.
TLinkedListNode* TLinkedList::Walk(int32_t position) const {
  if (position < 0 || position >= Count) return nullptr;
  TLinkedListNode* node = Cursor->Node;
  if (position > Cursor->Index) {
    for (int32_t i = Cursor->Index; i < position && node != nullptr; ++i) node = node->Next;
  } else {
    for (int32_t i = Cursor->Index; i > position && node != nullptr; --i) node = node->Prev;
  }
  return node;
}

void TLinkedList::SetCursor(int32_t index, TLinkedListNode* node) {
  Cursor->Index = index;
  Cursor->Node = node;
}

void TLinkedList::ResetEmpty() {
  First = nullptr;
  Last = nullptr;
  Count = 0;
  SetCursor(-1, nullptr);
}

// Clears the cut ends so the chain stands alone, which FreeChain and LinkBefore rely on; Count
// drops by n even if n does not match the chain.
void TLinkedList::Unlink(TLinkedListNode* first, TLinkedListNode* last, int32_t n) {
  TLinkedListNode* prev = first->Prev;
  TLinkedListNode* next = last->Next;
  if (prev != nullptr) {
    prev->Next = next;
  } else {
    First = next;
  }
  if (next != nullptr) {
    next->Prev = prev;
  } else {
    Last = prev;
  }
  first->Prev = nullptr;
  last->Next = nullptr;
  Count -= n;
}

// With before null the chain is appended after Last; the first branch covers insertion at the head
// when before is First.
void TLinkedList::LinkBefore(TLinkedListNode* before, TLinkedListNode* first, TLinkedListNode* last,
                             int32_t n) {
  if (before != nullptr) {
    TLinkedListNode* prev = before->Prev;
    first->Prev = prev;
    last->Next = before;
    before->Prev = last;
    if (prev != nullptr) {
      prev->Next = first;
    } else {
      First = first;
    }
  } else {
    first->Prev = Last;
    last->Next = nullptr;
    if (Last != nullptr) {
      Last->Next = first;
    } else {
      First = first;
    }
    Last = last;
  }
  Count += n;
}

// Next is read before the node is deleted; the loop stops at last or at a null link, whichever
// comes first.
void TLinkedList::FreeChain(TLinkedListNode* first, TLinkedListNode* last) {
  TLinkedListNode* node = first;
  while (node != nullptr) {
    TLinkedListNode* next = node->Next;
    const bool end = node == last;
    delete node;
    if (end) break;
    node = next;
  }
}

// after and the old cursor index are read before unlinking. Cursor rules, with p 2 and n 3: a
// cursor at 6 drops to 3; one at 2..4 moves to the node that followed the span at index 2; if no
// node followed, it goes to {0, First} or {1, Last} as endCursorToFirst says; a cursor below 2 is
// untouched.
void TLinkedList::DeleteSpan(int32_t p, TLinkedListNode* first, TLinkedListNode* last, int32_t n,
                             bool endCursorToFirst) {
  TLinkedListNode* after = last->Next;
  const int32_t index = Cursor->Index;
  Unlink(first, last, n);
  FreeChain(first, last);
  if (Count == 0) {
    SetCursor(-1, nullptr);
  } else if (index >= p + n) {
    Cursor->Index = index - n;
  } else if (index >= p) {
    if (after != nullptr) {
      SetCursor(p, after);
    } else if (endCursorToFirst) {
      SetCursor(0, First);
    } else {
      SetCursor(p - 1, Last);
    }
  }
}

// Callers use this only when this list is empty or already cleared, since its own nodes are
// overwritten, not freed; the other list's cursor is copied by value and the other list is reset
// to empty.
void TLinkedList::TakeAll(TLinkedList* other) {
  First = other->First;
  Last = other->Last;
  Count = other->Count;
  *Cursor = *other->Cursor;
  other->ResetEmpty();
}

int TLinkedList::Clear() {
  if (First != nullptr) FreeChain(First, Last);
  ResetEmpty();
  return 0;
}

// The cursor moves only when the list was empty; appending otherwise never changes any index.
int TLinkedList::Add(void* item) {
  TLinkedListNode* node = NewNode(item);
  LinkBefore(nullptr, node, node, 1);
  if (Count == 1) SetCursor(0, node);
  return 0;
}

int TLinkedList::AddLast(void* item) {
  return Add(item);
}

int TLinkedList::AddEmpty() {
  return Add(nullptr);
}

// A cursor at 0 stays at index 0 but now names the new head; any other cursor keeps its node and
// its index grows by one.
int TLinkedList::AddFirst(void* item) {
  TLinkedListNode* node = NewNode(item);
  LinkBefore(First, node, node, 1);
  if (Count == 1 || Cursor->Index == 0) {
    SetCursor(0, node);
  } else {
    ++Cursor->Index;
  }
  return 0;
}

// Inserts in front of the node at position, so the position must already exist and Insert cannot
// append; a cursor at position keeps the index but now names the new node.
int TLinkedList::Insert(int32_t position, void* item) {
  TLinkedListNode* at = Walk(position);
  if (at == nullptr) return -1;
  TLinkedListNode* node = NewNode(item);
  LinkBefore(at, node, node, 1);
  if (Cursor->Index == position) {
    Cursor->Node = node;
  } else if (Cursor->Index > position) {
    ++Cursor->Index;
  }
  return 0;
}

int TLinkedList::Delete(int32_t position) {
  TLinkedListNode* node = Walk(position);
  if (node == nullptr) return -1;
  DeleteSpan(position, node, node, 1, false);
  return 0;
}

int TLinkedList::DeleteFirst() {
  if (Count == 0) return -1;
  DeleteSpan(0, First, First, 1, false);
  return 0;
}

int TLinkedList::DeleteLast() {
  if (Count == 0) return -1;
  DeleteSpan(Count - 1, Last, Last, 1, false);
  return 0;
}

// The item pointer is read before the node is freed; an empty list and a null item both give null.
void* TLinkedList::PopFirst() {
  if (Count == 0) return nullptr;
  void* item = First->Item;
  DeleteFirst();
  return item;
}

void* TLinkedList::PopLast() {
  if (Count == 0) return nullptr;
  void* item = Last->Item;
  DeleteLast();
  return item;
}

int32_t TLinkedList::GetCount() const {
  return Count;
}

bool TLinkedList::IsEmpty() const {
  return Count == 0;
}

void* TLinkedList::FirstItem() const {
  return First != nullptr ? First->Item : nullptr;
}

void* TLinkedList::LastItem() const {
  return Last != nullptr ? Last->Item : nullptr;
}

int32_t TLinkedList::CursorIndex() const {
  return Cursor->Index;
}

void* TLinkedList::ItemByPos(int32_t position) const {
  TLinkedListNode* node = Walk(position);
  return node != nullptr ? node->Item : nullptr;
}

TLinkedListNode* TLinkedList::NodeByPos(int32_t position) const {
  return Walk(position);
}

int TLinkedList::SetItem(int32_t position, void* item) {
  TLinkedListNode* node = Walk(position);
  if (node == nullptr) return -1;
  node->Item = item;
  return 0;
}

// The head-to-tail scan that follows returns the first match, or -1.
int32_t TLinkedList::IndexOf(void* item) const {
  if (Count == 0) return -1;
  // The cursor's node is asked first, so it wins over an earlier node holding the same pointer.
  if (Cursor->Node->Item == item) return Cursor->Index;
  int32_t position = 0;
  for (TLinkedListNode* node = First; node != nullptr; node = node->Next, ++position) {
    if (node->Item == item) return position;
  }
  return -1;
}

// Codes: -1 for an index outside 0..Count-1, -2 when both are the same, -3 when a walk fails. x is
// always the earlier node and y the later, so adjacent nodes take the shorter relink.
int TLinkedList::Exchange(int32_t a, int32_t b) {
  if (a < 0 || a >= Count || b < 0 || b >= Count) return -1;
  if (a == b) return -2;
  TLinkedListNode* na = Walk(a);
  TLinkedListNode* nb = Walk(b);
  if (na == nullptr || nb == nullptr) return -3;
  TLinkedListNode* x = a < b ? na : nb;
  TLinkedListNode* y = a < b ? nb : na;
  TLinkedListNode* xPrev = x->Prev;
  TLinkedListNode* yNext = y->Next;
  if (x->Next == y) {
    y->Prev = xPrev;
    y->Next = x;
    x->Prev = y;
    x->Next = yNext;
  } else {
    TLinkedListNode* xNext = x->Next;
    TLinkedListNode* yPrev = y->Prev;
    y->Prev = xPrev;
    y->Next = xNext;
    xNext->Prev = y;
    x->Prev = yPrev;
    x->Next = yNext;
    yPrev->Next = x;
  }
  if (xPrev != nullptr) {
    xPrev->Next = y;
  } else {
    First = y;
  }
  if (yNext != nullptr) {
    yNext->Prev = x;
  } else {
    Last = x;
  }
  // The cursor keeps its index, so it takes whichever node now stands there.
  if (Cursor->Index == a) {
    Cursor->Node = nb;
  } else if (Cursor->Index == b) {
    Cursor->Node = na;
  }
  return 0;
}

// Frees this list's nodes first; an empty other list leaves this list empty.
int TLinkedList::MoveFrom(TLinkedList* other) {
  if (other == nullptr || other == this) return -1;
  Clear();
  if (other->Count > 0) TakeAll(other);
  return 0;
}

// Appending after a non-empty list shifts no index, so this list's cursor is kept and only the
// other list is reset.
int TLinkedList::MoveAppend(TLinkedList* other) {
  if (other == nullptr || other == this) return -1;
  if (other->Count == 0) return 0;
  if (Count == 0) {
    TakeAll(other);
  } else {
    LinkBefore(nullptr, other->First, other->Last, other->Count);
    other->ResetEmpty();
  }
  return 0;
}

// Each line walks from the cursor, which never moves during the loop.
int TLinkedList::Dump() const {
  std::printf("- pointers to objects in the list ----------\n");
  for (int32_t i = 0; i < Count; ++i)
    std::printf("List->ItemByPos(%i):%p\n", static_cast<int>(i), ItemByPos(i));
  std::fflush(stdout);
  return 0;
}

// A single position is checked by Walk alone and reports -2; a longer range that reaches the end
// leaves the cursor on the head.
int TLinkedList::DeleteRange(int32_t first, int32_t last) {
  if (first > last) return -1;
  if (first == last) {
    TLinkedListNode* node = Walk(first);
    if (node == nullptr) return -2;
    DeleteSpan(first, node, node, 1, false);
    return 0;
  }
  if (first < 0 || first >= Count || last >= Count) return -3;
  TLinkedListNode* firstNode = Walk(first);
  TLinkedListNode* lastNode = Walk(last);
  if (firstNode == nullptr || lastNode == nullptr) return -4;
  DeleteSpan(first, firstNode, lastNode, last - first + 1, true);
  return 0;
}

// The sum is taken in 64 bits, so a huge number cannot wrap past the check.
int TLinkedList::DeleteCount(int32_t position, int32_t number) {
  if (position < 0 || position >= Count || number < 1) return -1;
  if (static_cast<int64_t>(position) + number > Count) return -1;
  TLinkedListNode* firstNode = Walk(position);
  TLinkedListNode* lastNode = Walk(position + number - 1);
  if (firstNode == nullptr || lastNode == nullptr) return -1;
  DeleteSpan(position, firstNode, lastNode, number, false);
  return 0;
}

// Clamps to the nodes that exist: Count 10, position 7 and number 5 delete 3.
int TLinkedList::DeleteAtMost(int32_t position, int32_t number) {
  if (position < 0 || position >= Count || number < 1) return -1;
  const int32_t n = number < Count - position ? number : Count - position;
  TLinkedListNode* firstNode = Walk(position);
  TLinkedListNode* lastNode = Walk(position + n - 1);
  if (firstNode == nullptr || lastNode == nullptr) return -1;
  DeleteSpan(position, firstNode, lastNode, n, false);
  return 0;
}

int TLinkedList::DeleteFrom(int32_t position) {
  if (position < 0 || position >= Count) return -1;
  TLinkedListNode* node = Walk(position);
  if (node == nullptr) return -2;
  DeleteSpan(position, node, Last, Count - position, false);
  return 0;
}

// Deletes the head run 0..position, so the span always starts at index 0.
int TLinkedList::DeleteUpTo(int32_t position) {
  if (position < 0 || position >= Count) return -1;
  TLinkedListNode* node = Walk(position);
  if (node == nullptr) return -2;
  DeleteSpan(0, First, node, position + 1, false);
  return 0;
}

// Growing appends null items one at a time; zero or a negative number empties the list.
int TLinkedList::SetCount(int32_t number) {
  if (number <= 0) {
    Clear();
  } else if (number > Count) {
    while (Count < number) AddEmpty();
  } else if (number < Count) {
    DeleteFrom(number);
  }
  return 0;
}

// position counts only kept nodes, so it stays the index of node in the list that shrinks as nodes
// go; next is saved before a delete frees node. Returns 0 when anything was removed, 1 otherwise.
int TLinkedList::DeleteNullItems() {
  bool removed = false;
  int32_t position = 0;
  TLinkedListNode* node = First;
  while (node != nullptr) {
    TLinkedListNode* next = node->Next;
    if (node->Item == nullptr) {
      DeleteSpan(position, node, node, 1, false);
      removed = true;
    } else {
      ++position;
    }
    node = next;
  }
  return removed ? 0 : 1;
}

// Codes: -1 bad from, -2 same index, -3 bad to, -4 same node. Moving forward places the node after
// target, so it lands at index to: in A B C D E, from 1 to 3 gives A C D B E. A cursor at from
// then names C, the old next; one at 3 names B; one at 2 drops to 1.
int TLinkedList::Move(int32_t from, int32_t to) {
  if (from < 0 || from >= Count) return -1;
  if (from == to) return -2;
  if (to < 0 || to >= Count) return -3;
  TLinkedListNode* moved = Walk(from);
  TLinkedListNode* target = Walk(to);
  if (moved == nullptr || target == nullptr) return -3;
  if (moved == target) return -4;
  TLinkedListNode* oldNext = moved->Next;
  TLinkedListNode* oldPrev = moved->Prev;
  Unlink(moved, moved, 1);
  LinkBefore(to > from ? target->Next : target, moved, moved, 1);
  const int32_t index = Cursor->Index;
  if (index == from) {
    Cursor->Node = from < to ? oldNext : oldPrev;
  } else if (index == to) {
    Cursor->Node = moved;
  } else if (from < to && index > from && index < to) {
    --Cursor->Index;
  } else if (from > to && index < from && index > to) {
    ++Cursor->Index;
  }
  return 0;
}

int TLinkedList::MoveRange(int32_t first, int32_t last, int32_t target) {
  if (first < 0 || first >= Count || last < 0 || last >= Count) return -1;
  if (last < first) return -2;
  if (target < 0 || target >= Count) return -3;
  if (first <= target && target <= last) return -4;
  if (target == last + 1) return 0;
  TLinkedListNode* firstNode = Walk(first);
  TLinkedListNode* lastNode = Walk(last);
  TLinkedListNode* targetNode = Walk(target);
  if (firstNode == nullptr || lastNode == nullptr || targetNode == nullptr) return -5;
  const int32_t n = last - first + 1;
  Unlink(firstNode, lastNode, n);
  LinkBefore(targetNode, firstNode, lastNode, n);
  const int32_t index = Cursor->Index;
  const bool inBlock = index >= first && index <= last;
  if (target > last) {
    if (inBlock) {
      Cursor->Index = index + (target - last - 1);
    } else if (index > last && index < target) {
      Cursor->Index = index - n;
    }
  } else {
    if (index == target) {
      Cursor->Node = firstNode;
    } else if (inBlock) {
      Cursor->Index = index + (target - first);
    } else if (index > target && index < first) {
      Cursor->Index = index + n;
    }
  }
  return 0;
}

// The two ranges are put in order and must not overlap; every failure reports -1. Without a middle
// run the block ends are joined directly, otherwise the middle run is spliced between them.
int TLinkedList::ExchangeRanges(int32_t first1, int32_t last1, int32_t first2, int32_t last2) {
  auto inside = [this](int32_t p) { return p >= 0 && p < Count; };
  if (!inside(first1) || !inside(last1) || !inside(first2) || !inside(last2)) return -1;
  if (first1 > last1 || first2 > last2) return -1;
  if (first1 > first2) {
    std::swap(first1, first2);
    std::swap(last1, last2);
  }
  if (last1 >= first2) return -1;
  TLinkedListNode* a1 = Walk(first1);
  TLinkedListNode* a2 = Walk(last1);
  TLinkedListNode* b1 = Walk(first2);
  TLinkedListNode* b2 = Walk(last2);
  if (a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr) return -1;
  TLinkedListNode* before = a1->Prev;
  TLinkedListNode* after = b2->Next;
  if (a2->Next == b1) {
    b2->Next = a1;
    a1->Prev = b2;
  } else {
    TLinkedListNode* middleFirst = a2->Next;
    TLinkedListNode* middleLast = b1->Prev;
    b2->Next = middleFirst;
    middleFirst->Prev = b2;
    middleLast->Next = a1;
    a1->Prev = middleLast;
  }
  b1->Prev = before;
  if (before != nullptr) {
    before->Next = b1;
  } else {
    First = b1;
  }
  a2->Next = after;
  if (after != nullptr) {
    after->Prev = a2;
  } else {
    Last = a2;
  }
  // The cursor keeps its index. Its node can only be relied on when it lies outside both ranges,
  // or in the middle run and the ranges are of equal length, so nothing shifted.
  const int32_t index = Cursor->Index;
  const bool untouched = index < first1 || index > last2 ||
                         (index > last1 && index < first2 && last1 - first1 == last2 - first2);
  if (!untouched) {
    // The cursor's own node may have moved, so its index is found again from the head.
    TLinkedListNode* node = First;
    for (int32_t i = 0; i < index; ++i) node = node->Next;
    Cursor->Node = node;
  }
  return 0;
}

// An empty list reports -1.
int TLinkedList::Reverse() {
  if (Count == 0) return -1;
  if (Count == 1) return 0;
  for (TLinkedListNode* node = First; node != nullptr;) {
    TLinkedListNode* next = node->Next;
    std::swap(node->Next, node->Prev);
    node = next;
  }
  std::swap(First, Last);
  // The cursor's node now stands at Count - 1 - Index; walk from it back to the cursor's index.
  const int32_t index = Cursor->Index;
  TLinkedListNode* node = Cursor->Node;
  // Example: Count 5 and index 1 put the old cursor node at 3, so two Prev steps reach index 1.
  int32_t at = Count - 1 - index;
  while (at < index) {
    node = node->Next;
    ++at;
  }
  while (at > index) {
    node = node->Prev;
    --at;
  }
  Cursor->Node = node;
  return 0;
}

// Counts by following links rather than trusting Count.
int32_t TLinkedList::CountNodes() const {
  int32_t n = 0;
  for (TLinkedListNode* node = First; node != nullptr; node = node->Next) ++n;
  return n;
}

// Counts inclusively from start; if end is never met, counting runs to the tail, and a null start
// gives 0.
int32_t TLinkedList::CountBetween(TLinkedListNode* start, TLinkedListNode* end) const {
  int32_t n = 0;
  for (TLinkedListNode* node = start; node != nullptr; node = node->Next) {
    ++n;
    if (node == end) break;
  }
  return n;
}

// Always returns a new list owned by the caller, empty when the range is invalid. A cursor inside
// the range follows its node into the result with index minus first, and this list's cursor goes
// to its head or to the empty state.
TLinkedList* TLinkedList::ExtractRange(int32_t first, int32_t last) {
  auto* result = new TLinkedList();
  if (last < first || first < 0 || last >= Count) return result;
  TLinkedListNode* firstNode = Walk(first);
  TLinkedListNode* lastNode = Walk(last);
  if (firstNode == nullptr || lastNode == nullptr) return result;
  const int32_t n = last - first + 1;
  const int32_t index = Cursor->Index;
  Unlink(firstNode, lastNode, n);
  result->First = firstNode;
  result->Last = lastNode;
  result->Count = n;
  if (index >= first && index <= last) {
    result->SetCursor(index - first, Cursor->Node);
    if (Count == 0) {
      SetCursor(-1, nullptr);
    } else {
      SetCursor(0, First);
    }
  } else {
    result->SetCursor(0, firstNode);
    if (index > last) Cursor->Index = index - n;
  }
  return result;
}

// The result is held by a smart pointer so an allocation failure during Add frees it; an invalid
// position gives an empty list.
TLinkedList* TLinkedList::CopyItem(int32_t position) const {
  std::unique_ptr<TLinkedList> result(new TLinkedList());
  TLinkedListNode* node = Walk(position);
  if (node != nullptr) result->Add(node->Item);
  return result.release();
}

// Unlike ExtractRange, an invalid range gives null rather than an empty list.
TLinkedList* TLinkedList::CopyRange(int32_t first, int32_t last) const {
  if (first < 0 || last < 0 || first >= Count || last >= Count || last < first) return nullptr;
  TLinkedListNode* node = Walk(first);
  if (node == nullptr) return nullptr;
  std::unique_ptr<TLinkedList> result(new TLinkedList());
  for (int32_t i = first; i <= last && node != nullptr; ++i, node = node->Next) result->Add(node->Item);
  return result.release();
}

// The clone's cursor stands at the same index as this list's; for an empty source it stays in the
// empty state.
TLinkedList* TLinkedList::Clone() const {
  std::unique_ptr<TLinkedList> result(new TLinkedList());
  TLinkedListNode* cursorNode = nullptr;
  int32_t position = 0;
  for (TLinkedListNode* node = First; node != nullptr; node = node->Next, ++position) {
    result->Add(node->Item);
    if (position == Cursor->Index) cursorNode = result->Last;
  }
  if (cursorNode != nullptr) result->SetCursor(Cursor->Index, cursorNode);
  return result.release();
}

int TLinkedList::CopyAppend(TLinkedList* other) {
  if (other == nullptr || other == this) return -1;
  if (other->Count == 0) return 0;
  // The copies are made aside first, so a failed allocation leaves this list as it was.
  std::unique_ptr<TLinkedList> copies(new TLinkedList());
  for (TLinkedListNode* node = other->First; node != nullptr; node = node->Next) copies->Add(node->Item);
  // Add already put the cursor on the head; this keeps it there explicitly, so when this list was
  // empty MoveAppend hands over a cursor at 0.
  copies->SetCursor(0, copies->First);
  return MoveAppend(copies.get());
}

// Prepended nodes push every existing node back by n, so the cursor keeps its node and its index
// grows by n.
int TLinkedList::MovePrepend(TLinkedList* other) {
  if (other == nullptr || other == this) return -1;
  if (other->Count == 0) return 0;
  if (Count == 0) {
    TakeAll(other);
    return 0;
  }
  const int32_t n = other->Count;
  LinkBefore(First, other->First, other->Last, n);
  Cursor->Index += n;
  other->ResetEmpty();
  return 0;
}

// Inserts the other list's whole chain in front of the node at position; a cursor at or after
// position keeps its node and moves up by n.
int TLinkedList::MoveInsert(int32_t position, TLinkedList* other) {
  if (other == nullptr || other == this) return -1;
  if (position < 0 || position >= Count) return -1;
  TLinkedListNode* node = Walk(position);
  if (node == nullptr) return -2;
  if (other->Count == 0) return 0;
  const int32_t n = other->Count;
  LinkBefore(node, other->First, other->Last, n);
  if (Cursor->Index >= position) Cursor->Index += n;
  other->ResetEmpty();
  return 0;
}

// Codes: -1 for a null, same or bad position argument, -2 and -3 for a bad range, -4 and -5 when a
// walk fails.
int TLinkedList::MoveRangeFrom(int32_t position, TLinkedList* other, int32_t first, int32_t last) {
  if (other == nullptr || other == this) return -1;
  if (position < 0 || position >= Count) return -1;
  if (first < 0 || last >= other->Count) return -2;
  if (last < first) return -3;
  TLinkedListNode* target = Walk(position);
  if (target == nullptr) return -4;
  TLinkedListNode* firstNode = other->Walk(first);
  TLinkedListNode* lastNode = other->Walk(last);
  if (firstNode == nullptr || lastNode == nullptr) return -5;
  const int32_t n = last - first + 1;

  TLinkedListNode* after = lastNode->Next;
  const int32_t otherIndex = other->Cursor->Index;
  other->Unlink(firstNode, lastNode, n);
  // The other list's cursor follows the shared deletion rules: one past the block drops by n; one
  // inside it goes to the node that followed, to the new Last when none did, or to the head when
  // first is 0.
  if (other->Count == 0) {
    other->SetCursor(-1, nullptr);
  } else if (otherIndex > last) {
    other->Cursor->Index = otherIndex - n;
  } else if (otherIndex >= first) {
    if (first == 0) {
      other->SetCursor(0, other->First);
    } else if (after == nullptr) {
      other->SetCursor(first - 1, other->Last);
    } else {
      other->SetCursor(first, after);
    }
  }

  const int32_t index = Cursor->Index;
  LinkBefore(target, firstNode, lastNode, n);
  // The block lands in front of target. At position 0, or above position, the cursor keeps its
  // node and moves up by n. At position, it takes the block's first node when first is not 0 and
  // otherwise keeps its node.
  if (position == 0 || index > position) {
    Cursor->Index = index + n;
  } else if (index == position) {
    if (first == 0) {
      Cursor->Index = index + n;
    } else {
      Cursor->Node = firstNode;
    }
  }
  return 0;
}
