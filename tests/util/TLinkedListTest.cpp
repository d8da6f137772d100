/*
 * Tests a doubly linked list of item pointers that keeps a cursor on one node, mostly by running
 * tables of operations. For each operation it checks the result code, the items of each list, the
 * cursor index and the node consistency afterwards. Each Case builds its lists with Fill from a
 * letter string and a cursor index, then runs its Op. The Op may hand back a newly allocated list
 * through its last parameter, and RunCases takes ownership of that list before checking it. A few
 * tests read or overwrite First, Last and Cursor directly to check node identity rather than item
 * order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LinkedListTestSupport.h"

using namespace listtest;

namespace {

using Op = std::function<int(TLinkedList& self, TLinkedList& other, TLinkedList*& made)>;

// One operation on a list (and another list where the operation takes one), with the exact result: the
// code, both lists' items and cursor indexes, and the new list an operation hands back. The cursor's node
// is checked through Consistent (it must be the node at the index).
struct Case {
  const char* name;
  const char* self;
  // Index of the cursor's node in self before the operation, -1 for an empty list.
  int cursor;
  Op op;
  int code;
  const char* selfAfter;
  int cursorAfter;
  // The other-list fields default to an empty list with cursor -1, so single-list cases give only
  // the first seven fields. Cases that move every node out of other give only other and
  // otherCursor, which leaves the expected afterwards state empty.
  const char* other = "";
  int otherCursor = -1;
  const char* otherAfter = "";
  int otherCursorAfter = -1;
  // "-" when the operation makes no list, "null" when it must return null.
  const char* made = "-";
  // Checked only when made names items; ignored for "-" and "null".
  int madeCursor = -1;
};

// Turns an item pointer into an int so Pop results fit Op's return type; the empty-list Pop cases
// expect '.' here.
int Letter(void* item) {
  return LetterOf(item);
}

// Each case gets fresh lists, so cases never share state, and SCOPED_TRACE tags every failure with
// the case name.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLinkedList self, other;
    Fill(self, c.self, c.cursor);
    Fill(other, c.other, c.otherCursor);
    // Starts null so an operation that builds no list leaves nothing for owned to free.
    TLinkedList* made = nullptr;
    EXPECT_EQ(c.op(self, other, made), c.code);
    // Owned from here on, so the new list is freed at the end of the iteration on every path,
    // including the continue branches below.
    std::unique_ptr<TLinkedList> owned(made);
    EXPECT_EQ(Items(self), c.selfAfter);
    EXPECT_EQ(self.CursorIndex(), c.cursorAfter);
    EXPECT_TRUE(Consistent(self));
    EXPECT_EQ(Items(other), c.otherAfter);
    EXPECT_EQ(other.CursorIndex(), c.otherCursorAfter);
    EXPECT_TRUE(Consistent(other));
    const std::string expectMade = c.made;
    // "-" means the operation builds no list, so there is nothing more to check.
    if (expectMade == "-") continue;
    if (expectMade == "null") {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    // A null list here ends the whole RunCases call, skipping the rest of the table, because
    // ASSERT returns from the function.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Items(*made), expectMade);
    EXPECT_EQ(made->CursorIndex(), c.madeCursor);
    EXPECT_TRUE(Consistent(*made));
  }
}

// The void casts keep unused-parameter warnings quiet, since each expression uses only some of L,
// O and M.
#define OP(expr)                                               \
  [](TLinkedList& L, TLinkedList& O, TLinkedList*& M) -> int { \
    (void)L;                                                   \
    (void)O;                                                   \
    (void)M;                                                   \
    return expr;                                               \
  }
// The comma expression stores the returned list in M and yields 0, which is why every MAKE case
// expects code 0.
#define MAKE(expr) OP((M = (expr), 0))

// A cleared list must look like a new one, and its first Add must put the cursor on the head
// again.
TEST(LinkedList, NewAndClearedListsAreEmpty) {
  TLinkedList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.CursorIndex(), -1);
  EXPECT_EQ(list.FirstItem(), nullptr);
  EXPECT_EQ(list.LastItem(), nullptr);
  EXPECT_TRUE(Consistent(list));
  Fill(list, "abcd", 2);
  // Kept to show that Clear empties the cursor's position but keeps the same cursor object.
  TLinkedListCursor* record = list.Cursor;
  EXPECT_EQ(list.Clear(), 0);
  EXPECT_EQ(list.Cursor, record);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.CursorIndex(), -1);
  EXPECT_TRUE(Consistent(list));
  list.Add(ItemOf('z'));
  EXPECT_EQ(list.CursorIndex(), 0);
  EXPECT_EQ(list.Cursor->Node, list.First);
}

// Out-of-range positions, including far negatives, give null from both lookups. Reading every
// position must not move the cursor from index 3.
TEST(LinkedList, ReadsOutsideTheListFindNothingAndLeaveTheCursor) {
  TLinkedList list;
  Fill(list, "abcde", 3);
  for (int p : {-1, 5, 100, -100}) {
    EXPECT_EQ(list.ItemByPos(p), nullptr) << p;
    EXPECT_EQ(list.NodeByPos(p), nullptr) << p;
  }
  for (int p = 0; p < 5; ++p) EXPECT_EQ(list.ItemByPos(p), ItemOf("abcde"[p]));
  EXPECT_EQ(list.CursorIndex(), 3);
  EXPECT_EQ(list.NodeByPos(3), list.Cursor->Node);
}

TEST(LinkedList, PositionsAreFoundFromTheCursorNotTheEnds) {
  TLinkedList list;
  Fill(list, "abcde", 3);
  TLinkedListNode* first = list.First;
  TLinkedListNode* last = list.Last;
  // With the ends hidden, only a walk from the cursor can still find the positions.
  list.First = nullptr;
  list.Last = nullptr;
  const std::string seen = {LetterOf(list.ItemByPos(0)), LetterOf(list.ItemByPos(2)),
                            LetterOf(list.ItemByPos(4))};
  // SetItem must also reach position 1 through the cursor while the ends are hidden.
  const int setItem = list.SetItem(1, ItemOf('x'));
  // The ends are restored before any check, so Items, Consistent and the destructor all see an
  // intact list.
  list.First = first;
  list.Last = last;
  EXPECT_EQ(seen, "ace");
  EXPECT_EQ(setItem, 0);
  EXPECT_EQ(Items(list), "axcde");
}

// Cursor rules for single-node operations. Appending keeps the index. AddFirst adds one to it
// unless the cursor was at 0, where it moves onto the new head. Insert accepts only 0..Count-1, so
// it never appends.
TEST(LinkedList, SingleNodeOperationsFollowTheCursorRules) {
  // Inserting at the cursor's index keeps the index, so the cursor lands on the new node;
  // inserting before it adds one (abcd, cursor 2, insert at 1 gives cursor 3). Delete moves the
  // cursor to the next node at the same index, or back one when the last node goes (abcd, cursor 3
  // gives 2). Empty lists give -1, or a null item for Pop.
  RunCases({
      {"Add to an empty list", "", -1, OP(L.Add(ItemOf('a'))), 0, "a", 0},
      {"Add keeps the cursor", "ab", 1, OP(L.AddLast(ItemOf('c'))), 0, "abc", 1},
      {"AddEmpty appends null", "ab", 0, OP(L.AddEmpty()), 0, "ab.", 0},
      {"AddFirst to an empty list", "", -1, OP(L.AddFirst(ItemOf('a'))), 0, "a", 0},
      {"AddFirst with the cursor at 0 takes the new node", "abc", 0, OP(L.AddFirst(ItemOf('x'))), 0, "xabc",
       0},
      {"AddFirst with the cursor at 3", "abcde", 3, OP(L.AddFirst(ItemOf('x'))), 0, "xabcde", 4},
      {"Insert at Count is refused", "abc", 1, OP(L.Insert(3, ItemOf('x'))), -1, "abc", 1},
      {"Insert on an empty list is refused", "", -1, OP(L.Insert(0, ItemOf('x'))), -1, "", -1},
      {"Insert at -1 is refused", "abc", 1, OP(L.Insert(-1, ItemOf('x'))), -1, "abc", 1},
      {"Insert at the cursor takes its place", "abcd", 2, OP(L.Insert(2, ItemOf('x'))), 0, "abxcd", 2},
      {"Insert before the cursor", "abcd", 2, OP(L.Insert(1, ItemOf('x'))), 0, "axbcd", 3},
      {"Insert after the cursor", "abcd", 1, OP(L.Insert(3, ItemOf('x'))), 0, "abcxd", 1},
      {"Delete the cursor's node", "abcd", 1, OP(L.Delete(1)), 0, "acd", 1},
      {"Delete the cursor's last node", "abcd", 3, OP(L.Delete(3)), 0, "abc", 2},
      {"Delete before the cursor", "abcd", 3, OP(L.Delete(0)), 0, "bcd", 2},
      {"Delete after the cursor", "abcd", 1, OP(L.Delete(2)), 0, "abd", 1},
      {"Delete the only node", "a", 0, OP(L.Delete(0)), 0, "", -1},
      {"Delete at Count is refused", "abc", 2, OP(L.Delete(3)), -1, "abc", 2},
      {"DeleteFirst with the cursor at 0", "abc", 0, OP(L.DeleteFirst()), 0, "bc", 0},
      {"DeleteFirst with the cursor at 2", "abc", 2, OP(L.DeleteFirst()), 0, "bc", 1},
      {"DeleteFirst on an empty list", "", -1, OP(L.DeleteFirst()), -1, "", -1},
      {"DeleteLast with the cursor on the last", "abcd", 3, OP(L.DeleteLast()), 0, "abc", 2},
      {"DeleteLast with the cursor elsewhere", "abcd", 1, OP(L.DeleteLast()), 0, "abc", 1},
      {"DeleteLast on an empty list", "", -1, OP(L.DeleteLast()), -1, "", -1},
      {"PopFirst returns the first item", "abc", 1, OP(Letter(L.PopFirst())), 'a', "bc", 0},
      {"PopLast with the cursor on the last", "abcd", 3, OP(Letter(L.PopLast())), 'd', "abc", 2},
      {"PopLast with the cursor elsewhere", "abcd", 0, OP(Letter(L.PopLast())), 'd', "abc", 0},
      {"PopFirst on an empty list", "", -1, OP(Letter(L.PopFirst())), '.', "", -1},
      {"PopLast on an empty list", "", -1, OP(Letter(L.PopLast())), '.', "", -1},
      {"SetItem replaces the item", "abc", 0, OP(L.SetItem(2, ItemOf('x'))), 0, "abx", 0},
      {"SetItem at Count is refused", "abc", 0, OP(L.SetItem(3, ItemOf('x'))), -1, "abc", 0},
      {"SetItem at -1 is refused", "abc", 0, OP(L.SetItem(-1, ItemOf('x'))), -1, "abc", 0},
  });
}

// IndexOf tests the cursor's node before scanning from the head. For "abab" with the cursor at 2,
// searching 'a' gives 2 rather than 0; with the cursor on 'b' at 1 the head scan gives 0.
TEST(LinkedList, IndexOfAsksTheCursorsNodeFirst) {
  RunCases({
      {"the cursor's node wins over an earlier one", "abab", 2, OP(L.IndexOf(ItemOf('a'))), 2, "abab", 2},
      {"otherwise the first from the head", "abab", 1, OP(L.IndexOf(ItemOf('a'))), 0, "abab", 1},
      {"a later one is found from the head", "abcb", 0, OP(L.IndexOf(ItemOf('b'))), 1, "abcb", 0},
      {"a null item is found like any other", "a.c", 0, OP(L.IndexOf(nullptr)), 1, "a.c", 0},
      {"not found", "abc", 1, OP(L.IndexOf(ItemOf('z'))), -1, "abc", 1},
      {"empty list", "", -1, OP(L.IndexOf(nullptr)), -1, "", -1},
  });
}

// Exchange returns -1 for a position out of range, and that check runs before the -2 for equal
// positions, so (3,3) on three nodes gives -1.
TEST(LinkedList, ExchangeSwapsNodesAndItsCodes) {
  // Nodes are relinked, and the cursor keeps its index. In abcde with the cursor at 1, exchanging
  // 1 and 3 gives adcbe, and index 1 now holds d.
  RunCases({
      {"equal positions", "abcd", 0, OP(L.Exchange(2, 2)), -2, "abcd", 0},
      {"a position past the end", "abc", 0, OP(L.Exchange(0, 5)), -1, "abc", 0},
      {"a negative position", "abc", 0, OP(L.Exchange(-1, 1)), -1, "abc", 0},
      {"range is tested before equality", "abc", 0, OP(L.Exchange(3, 3)), -1, "abc", 0},
      {"first and last of two nodes", "ab", 0, OP(L.Exchange(0, 1)), 0, "ba", 0},
      {"adjacent in reverse order", "abcd", 3, OP(L.Exchange(2, 1)), 0, "acbd", 3},
      {"apart, both ends", "abcde", 2, OP(L.Exchange(4, 0)), 0, "ebcda", 2},
      {"the cursor at a takes the node now at a", "abcde", 1, OP(L.Exchange(1, 3)), 0, "adcbe", 1},
      {"the cursor at b takes the node now at b", "abcde", 3, OP(L.Exchange(1, 3)), 0, "adcbe", 3},
  });
  // Checks node identity for two nodes: the nodes trade places and each keeps its item. The
  // cursor, still at index 0, now points at the node that held b.
  TLinkedList list;
  Fill(list, "ab", 0);
  TLinkedListNode* a = list.First;
  TLinkedListNode* b = list.Last;
  list.Exchange(0, 1);
  EXPECT_EQ(list.First, b);
  EXPECT_EQ(list.Last, a);
  EXPECT_EQ(a->Item, ItemOf('a')) << "items stay in their nodes";
  EXPECT_EQ(list.Cursor->Node, b);
}

// MoveAppend and MoveFrom take every node of other and leave it empty with cursor -1 (the default
// expected values).
TEST(LinkedList, WholeListMovesHandOverTheCursor) {
  // An empty list moving into another changes nothing. A list that was empty takes other's cursor
  // index, while a non-empty one keeps its own. MoveFrom drops this list's nodes and takes other's
  // cursor index (2 here). Passing this list itself, or null, returns -1.
  RunCases({
      {"MoveAppend of an empty list changes nothing", "ab", 1, OP(L.MoveAppend(&O)), 0, "ab", 1},
      {.name = "MoveAppend into an empty list takes the other cursor",
       .self = "",
       .cursor = -1,
       .op = OP(L.MoveAppend(&O)),
       .code = 0,
       .selfAfter = "xy",
       .cursorAfter = 1,
       .other = "xy",
       .otherCursor = 1},
      {.name = "MoveAppend behind Last keeps the cursor",
       .self = "ab",
       .cursor = 1,
       .op = OP(L.MoveAppend(&O)),
       .code = 0,
       .selfAfter = "abxyz",
       .cursorAfter = 1,
       .other = "xyz",
       .otherCursor = 2},
      {.name = "MoveFrom frees this list and takes the other",
       .self = "abc",
       .cursor = 0,
       .op = OP(L.MoveFrom(&O)),
       .code = 0,
       .selfAfter = "xyz",
       .cursorAfter = 2,
       .other = "xyz",
       .otherCursor = 2},
      {"MoveFrom an empty list empties this one", "abc", 1, OP(L.MoveFrom(&O)), 0, "", -1},
      {"MoveFrom the list itself is refused", "abc", 1, OP(L.MoveFrom(&L)), -1, "abc", 1},
      {"MoveAppend the list itself is refused", "abc", 1, OP(L.MoveAppend(&L)), -1, "abc", 1},
      {"MoveAppend of no list is refused", "abc", 1, OP(L.MoveAppend(nullptr)), -1, "abc", 1},
  });
}

// DeleteRange returns -1 when first is above last (tested first), -2 for a single out-of-range
// position and -3 when a longer range leaves the list. A cursor inside the range lands on the
// first node after it at index first. A cursor after the range drops by the count (abcde, cursor
// 4, delete 1..3 gives ae, cursor 1).
TEST(LinkedList, DeletingRangesKeepsTheCursorOnItsRules) {
  // Unlike Delete, a range reaching the end sends a cursor inside it to the head: abcde, cursor 3,
  // DeleteRange(2,4) gives ab, cursor 0. DeleteCount and DeleteFrom put that cursor on the new
  // last node instead. DeleteCount needs at least one node and start plus count within Count, so
  // 2147483647 is refused, while DeleteAtMost clips the count at the end. SetCount pads with null
  // items and empties the list below 0. DeleteNullItems returns 1 when it removes nothing, even on
  // an empty list. For "a.b." with the cursor at 3, removing index 3 moves the cursor to 2, then
  // removing index 1 moves it to 1.
  RunCases({
      {"DeleteRange with first above last", "abcde", 0, OP(L.DeleteRange(2, 1)), -1, "abcde", 0},
      {"DeleteRange of one position past the end", "abcde", 0, OP(L.DeleteRange(5, 5)), -2, "abcde", 0},
      {"DeleteRange of one position acts as Delete", "abcde", 4, OP(L.DeleteRange(4, 4)), 0, "abcd", 3},
      {"DeleteRange reaching past the end", "abcde", 0, OP(L.DeleteRange(3, 5)), -3, "abcde", 0},
      {"DeleteRange from a negative first", "abcde", 0, OP(L.DeleteRange(-1, 2)), -3, "abcde", 0},
      {"DeleteRange of the whole list", "abcde", 2, OP(L.DeleteRange(0, 4)), 0, "", -1},
      {"DeleteRange with the cursor inside", "abcde", 2, OP(L.DeleteRange(1, 3)), 0, "ae", 1},
      {"DeleteRange with the cursor after", "abcde", 4, OP(L.DeleteRange(1, 3)), 0, "ae", 1},
      {"DeleteRange with the cursor before", "abcde", 0, OP(L.DeleteRange(1, 3)), 0, "ae", 0},
      {"DeleteRange to the end moves the cursor to the head", "abcde", 3, OP(L.DeleteRange(2, 4)), 0, "ab",
       0},
      {"DeleteCount that would run past the end", "abcde", 2, OP(L.DeleteCount(1, 10)), -1, "abcde", 2},
      {"DeleteCount of zero nodes", "abcde", 2, OP(L.DeleteCount(0, 0)), -1, "abcde", 2},
      {"DeleteCount at Count", "abcde", 2, OP(L.DeleteCount(5, 1)), -1, "abcde", 2},
      {"DeleteCount with the cursor inside", "abcde", 1, OP(L.DeleteCount(1, 2)), 0, "ade", 1},
      {"DeleteCount to the end with the cursor inside", "abcde", 3, OP(L.DeleteCount(2, 3)), 0, "ab", 1},
      {"DeleteCount with the cursor after", "abcde", 4, OP(L.DeleteCount(0, 2)), 0, "cde", 2},
      {"DeleteCount with a huge number", "abcde", 2, OP(L.DeleteCount(1, 2147483647)), -1, "abcde", 2},
      {"DeleteAtMost stops at the end", "abcde", 2, OP(L.DeleteAtMost(1, 10)), 0, "a", 0},
      {"DeleteAtMost with a huge number", "abcde", 0, OP(L.DeleteAtMost(3, 2147483647)), 0, "abc", 0},
      {"DeleteAtMost of zero nodes", "abcde", 0, OP(L.DeleteAtMost(1, 0)), -1, "abcde", 0},
      {"DeleteAtMost at -1", "abcde", 0, OP(L.DeleteAtMost(-1, 2)), -1, "abcde", 0},
      {"DeleteFrom 0 empties the list", "abcde", 2, OP(L.DeleteFrom(0)), 0, "", -1},
      {"DeleteFrom with the cursor inside", "abcde", 4, OP(L.DeleteFrom(2)), 0, "ab", 1},
      {"DeleteFrom with the cursor before", "abcde", 1, OP(L.DeleteFrom(2)), 0, "ab", 1},
      {"DeleteFrom at Count", "abcde", 1, OP(L.DeleteFrom(5)), -1, "abcde", 1},
      {"DeleteUpTo the last empties the list", "abcde", 1, OP(L.DeleteUpTo(4)), 0, "", -1},
      {"DeleteUpTo with the cursor after", "abcde", 3, OP(L.DeleteUpTo(1)), 0, "cde", 1},
      {"DeleteUpTo with the cursor inside", "abcde", 0, OP(L.DeleteUpTo(1)), 0, "cde", 0},
      {"DeleteUpTo at -1", "abcde", 0, OP(L.DeleteUpTo(-1)), -1, "abcde", 0},
      {"SetCount below Count", "abcde", 4, OP(L.SetCount(3)), 0, "abc", 2},
      {"SetCount above Count appends nulls", "abcde", 3, OP(L.SetCount(7)), 0, "abcde..", 3},
      {"SetCount below 0 empties the list", "abcde", 3, OP(L.SetCount(-1)), 0, "", -1},
      {"SetCount on an empty list", "", -1, OP(L.SetCount(2)), 0, "..", 0},
      {"SetCount equal to Count", "abc", 1, OP(L.SetCount(3)), 0, "abc", 1},
      {"DeleteNullItems removes leading nulls", "..x", 0, OP(L.DeleteNullItems()), 0, "x", 0},
      {"DeleteNullItems follows the Delete rule per node", "a.b.", 3, OP(L.DeleteNullItems()), 0, "ab", 1},
      {"DeleteNullItems without nulls", "abc", 1, OP(L.DeleteNullItems()), 1, "abc", 1},
      {"DeleteNullItems on an empty list", "", -1, OP(L.DeleteNullItems()), 1, "", -1},
      {"DeleteNullItems of only nulls", "...", 1, OP(L.DeleteNullItems()), 0, "", -1},
  });
}

// Move puts the node at index to. A cursor at from keeps its index rather than following the node;
// a cursor at to gets the moved node. Any other cursor follows its node (cursor on c at 2,
// Move(0,3) gives bcdae, cursor 1). Codes: -1 for from out of range, -3 for to out of range, -2
// for equal positions.
TEST(LinkedList, MovesWithinTheListRelinkAndShiftTheCursor) {
  // MoveRange places the block in front of the node that was at target: (3,4,1) on abcde puts de
  // before b, giving adebc, and (0,1,2) leaves the list as it was. A target inside the block
  // returns -4. A cursor in the block follows it (e at 4 goes to 2), a cursor between shifts past
  // it, and a cursor on the target keeps its index. ExchangeRanges takes the ranges in either
  // order and keeps the cursor index, refusing overlapping, reversed or out-of-range ranges with
  // -1. Reverse keeps the index and returns -1 on an empty list.
  RunCases({
      {"Move forward", "abcde", 2, OP(L.Move(0, 3)), 0, "bcdae", 1},
      {"Move backward", "abcde", 2, OP(L.Move(3, 0)), 0, "dabce", 3},
      {"Move with the cursor at from keeps the index", "abcde", 0, OP(L.Move(0, 3)), 0, "bcdae", 0},
      {"Move with the cursor at to takes the moved node", "abcde", 3, OP(L.Move(0, 3)), 0, "bcdae", 3},
      {"Move to the end", "abcde", 4, OP(L.Move(1, 4)), 0, "acdeb", 4},
      {"Move adjacent", "abcde", 1, OP(L.Move(2, 1)), 0, "acbde", 1},
      {"Move to itself", "abcde", 0, OP(L.Move(2, 2)), -2, "abcde", 0},
      {"Move from past the end", "abcde", 0, OP(L.Move(5, 0)), -1, "abcde", 0},
      {"Move to past the end", "abcde", 0, OP(L.Move(0, 5)), -3, "abcde", 0},
      {"MoveRange backward", "abcde", 0, OP(L.MoveRange(3, 4, 1)), 0, "adebc", 0},
      {"MoveRange backward, cursor at target takes the block", "abcde", 1, OP(L.MoveRange(3, 4, 1)), 0,
       "adebc", 1},
      {"MoveRange backward, cursor in the block", "abcde", 4, OP(L.MoveRange(3, 4, 1)), 0, "adebc", 2},
      {"MoveRange backward, cursor between", "abcde", 2, OP(L.MoveRange(3, 4, 1)), 0, "adebc", 4},
      {"MoveRange forward, cursor in the block", "abcde", 0, OP(L.MoveRange(0, 1, 4)), 0, "cdabe", 2},
      {"MoveRange forward, cursor between", "abcde", 3, OP(L.MoveRange(0, 1, 4)), 0, "cdabe", 1},
      {"MoveRange forward, cursor at target", "abcde", 4, OP(L.MoveRange(0, 1, 4)), 0, "cdabe", 4},
      {"MoveRange to right behind itself", "abcde", 1, OP(L.MoveRange(0, 1, 2)), 0, "abcde", 1},
      {"MoveRange into itself", "abcde", 1, OP(L.MoveRange(0, 1, 1)), -4, "abcde", 1},
      {"MoveRange with last below first", "abcde", 1, OP(L.MoveRange(2, 1, 0)), -2, "abcde", 1},
      {"MoveRange past the end", "abcde", 1, OP(L.MoveRange(0, 5, 2)), -1, "abcde", 1},
      {"MoveRange to a target past the end", "abcde", 1, OP(L.MoveRange(0, 1, 5)), -3, "abcde", 1},
      {"ExchangeRanges apart", "abcd", 0, OP(L.ExchangeRanges(0, 1, 3, 3)), 0, "dcab", 0},
      {"ExchangeRanges given in reverse order", "abcd", 0, OP(L.ExchangeRanges(3, 3, 0, 1)), 0, "dcab", 0},
      {"ExchangeRanges adjacent", "abcd", 3, OP(L.ExchangeRanges(0, 1, 2, 3)), 0, "cdab", 3},
      {"ExchangeRanges, cursor between unequal blocks", "abcd", 2, OP(L.ExchangeRanges(0, 1, 3, 3)), 0,
       "dcab", 2},
      {"ExchangeRanges, cursor inside a block", "abcdef", 4, OP(L.ExchangeRanges(1, 1, 3, 5)), 0, "adefcb",
       4},
      {"ExchangeRanges overlapping", "abcd", 0, OP(L.ExchangeRanges(0, 2, 2, 3)), -1, "abcd", 0},
      {"ExchangeRanges with a reversed range", "abcd", 0, OP(L.ExchangeRanges(1, 0, 2, 3)), -1, "abcd", 0},
      {"ExchangeRanges past the end", "abcd", 0, OP(L.ExchangeRanges(0, 0, 2, 4)), -1, "abcd", 0},
      {"Reverse", "abc", 0, OP(L.Reverse()), 0, "cba", 0},
      {"Reverse keeps the cursor index", "abcde", 1, OP(L.Reverse()), 0, "edcba", 1},
      {"Reverse of one node", "a", 0, OP(L.Reverse()), 0, "a", 0},
      {"Reverse of an empty list", "", -1, OP(L.Reverse()), -1, "", -1},
  });
}

// CountBetween counts nodes from start through end inclusive along Next. When end is null, or is
// never met, it counts to the last node: d to b gives d and e, so 2. A null start gives 0.
TEST(LinkedList, CountingWalks) {
  TLinkedList list;
  Fill(list, "abcde", 2);
  TLinkedListNode* b = list.First->Next;
  TLinkedListNode* d = list.Last->Prev;
  EXPECT_EQ(list.CountNodes(), 5);
  EXPECT_EQ(list.CountBetween(b, b), 1);
  EXPECT_EQ(list.CountBetween(b, d), 3);
  EXPECT_EQ(list.CountBetween(d, b), 2) << "an end never met counts to the last node";
  EXPECT_EQ(list.CountBetween(b, nullptr), 4);
  EXPECT_EQ(list.CountBetween(nullptr, b), 0);
  TLinkedList empty;
  EXPECT_EQ(empty.CountNodes(), 0);
}

// ExtractRange moves nodes into a new list. A cursor inside the range goes to the new list at its
// place there (c at 2 becomes index 1), and this list's cursor goes to index 0. A cursor after the
// range drops by the count. A bad range gives an empty new list, as does CopyItem at Count, while
// a bad CopyRange returns null.
TEST(LinkedList, NewListsFromThisList) {
  // Copies start with the cursor at 0, except Clone, which keeps the source's cursor index.
  RunCases({
      {.name = "ExtractRange with the cursor before",
       .self = "abcd",
       .cursor = 0,
       .op = MAKE(L.ExtractRange(1, 2)),
       .code = 0,
       .selfAfter = "ad",
       .cursorAfter = 0,
       .made = "bc",
       .madeCursor = 0},
      {.name = "ExtractRange with the cursor inside hands it over",
       .self = "abcd",
       .cursor = 2,
       .op = MAKE(L.ExtractRange(1, 2)),
       .code = 0,
       .selfAfter = "ad",
       .cursorAfter = 0,
       .made = "bc",
       .madeCursor = 1},
      {.name = "ExtractRange with the cursor after",
       .self = "abcd",
       .cursor = 3,
       .op = MAKE(L.ExtractRange(1, 2)),
       .code = 0,
       .selfAfter = "ad",
       .cursorAfter = 1,
       .made = "bc",
       .madeCursor = 0},
      {.name = "ExtractRange of the whole list",
       .self = "abcd",
       .cursor = 3,
       .op = MAKE(L.ExtractRange(0, 3)),
       .code = 0,
       .selfAfter = "",
       .cursorAfter = -1,
       .made = "abcd",
       .madeCursor = 3},
      {.name = "ExtractRange of a bad range",
       .self = "abcd",
       .cursor = 1,
       .op = MAKE(L.ExtractRange(2, 4)),
       .code = 0,
       .selfAfter = "abcd",
       .cursorAfter = 1,
       .made = "",
       .madeCursor = -1},
      {.name = "CopyItem at Count",
       .self = "abc",
       .cursor = 1,
       .op = MAKE(L.CopyItem(3)),
       .code = 0,
       .selfAfter = "abc",
       .cursorAfter = 1,
       .made = "",
       .madeCursor = -1},
      {.name = "CopyItem of the first",
       .self = "abc",
       .cursor = 2,
       .op = MAKE(L.CopyItem(0)),
       .code = 0,
       .selfAfter = "abc",
       .cursorAfter = 2,
       .made = "a",
       .madeCursor = 0},
      {.name = "CopyRange with last below first",
       .self = "abc",
       .cursor = 0,
       .op = MAKE(L.CopyRange(2, 1)),
       .code = 0,
       .selfAfter = "abc",
       .cursorAfter = 0,
       .made = "null"},
      {.name = "CopyRange past the end",
       .self = "abc",
       .cursor = 0,
       .op = MAKE(L.CopyRange(1, 3)),
       .code = 0,
       .selfAfter = "abc",
       .cursorAfter = 0,
       .made = "null"},
      {.name = "CopyRange of one position",
       .self = "abc",
       .cursor = 0,
       .op = MAKE(L.CopyRange(1, 1)),
       .code = 0,
       .selfAfter = "abc",
       .cursorAfter = 0,
       .made = "b",
       .madeCursor = 0},
      {.name = "CopyRange of a range",
       .self = "abcd",
       .cursor = 3,
       .op = MAKE(L.CopyRange(1, 3)),
       .code = 0,
       .selfAfter = "abcd",
       .cursorAfter = 3,
       .made = "bcd",
       .madeCursor = 0},
      {.name = "Clone keeps the cursor index",
       .self = "abcd",
       .cursor = 2,
       .op = MAKE(L.Clone()),
       .code = 0,
       .selfAfter = "abcd",
       .cursorAfter = 2,
       .made = "abcd",
       .madeCursor = 2},
      {.name = "Clone of an empty list",
       .self = "",
       .cursor = -1,
       .op = MAKE(L.Clone()),
       .code = 0,
       .selfAfter = "",
       .cursorAfter = -1,
       .made = "",
       .madeCursor = -1},
  });
}

// CopyAppend leaves other unchanged, and a list that was empty starts its cursor at 0, whereas
// MoveAppend takes other's index. MovePrepend and MoveInsert before the cursor's index, or at it,
// raise the index by the count moved (1 goes to 3; at position 2, index 2 goes to 4).
TEST(LinkedList, TransfersBetweenTwoLists) {
  // MoveRangeFrom returns -1 for a position outside this list, -2 for a range past other's end and
  // -3 for last below first. With the cursor at the position, a range taken from other's head
  // leaves the cursor on its node (1 goes to 2), while a range further in keeps the index. Other's
  // cursor goes to 0 when inside a range that reached the end, and drops by the count when after
  // the range (3 goes to 1). Passing this list itself returns -1.
  RunCases({
      {"CopyAppend of an empty list", "ab", 1, OP(L.CopyAppend(&O)), 0, "ab", 1},
      {.name = "CopyAppend into an empty list puts the cursor at 0",
       .self = "",
       .cursor = -1,
       .op = OP(L.CopyAppend(&O)),
       .code = 0,
       .selfAfter = "xy",
       .cursorAfter = 0,
       .other = "xy",
       .otherCursor = 1,
       .otherAfter = "xy",
       .otherCursorAfter = 1},
      {.name = "CopyAppend keeps the cursor",
       .self = "ab",
       .cursor = 1,
       .op = OP(L.CopyAppend(&O)),
       .code = 0,
       .selfAfter = "abxy",
       .cursorAfter = 1,
       .other = "xy",
       .otherCursor = 0,
       .otherAfter = "xy",
       .otherCursorAfter = 0},
      {"MovePrepend of an empty list", "ab", 1, OP(L.MovePrepend(&O)), 0, "ab", 1},
      {.name = "MovePrepend shifts the cursor",
       .self = "ab",
       .cursor = 1,
       .op = OP(L.MovePrepend(&O)),
       .code = 0,
       .selfAfter = "xyab",
       .cursorAfter = 3,
       .other = "xy",
       .otherCursor = 0},
      {.name = "MovePrepend into an empty list takes the other cursor",
       .self = "",
       .cursor = -1,
       .op = OP(L.MovePrepend(&O)),
       .code = 0,
       .selfAfter = "xy",
       .cursorAfter = 1,
       .other = "xy",
       .otherCursor = 1},
      {.name = "MoveInsert with the cursor before",
       .self = "abcd",
       .cursor = 1,
       .op = OP(L.MoveInsert(2, &O)),
       .code = 0,
       .selfAfter = "abxycd",
       .cursorAfter = 1,
       .other = "xy",
       .otherCursor = 0},
      {.name = "MoveInsert with the cursor at the position",
       .self = "abcd",
       .cursor = 2,
       .op = OP(L.MoveInsert(2, &O)),
       .code = 0,
       .selfAfter = "abxycd",
       .cursorAfter = 4,
       .other = "xy",
       .otherCursor = 0},
      {.name = "MoveInsert with the cursor after",
       .self = "abcd",
       .cursor = 3,
       .op = OP(L.MoveInsert(2, &O)),
       .code = 0,
       .selfAfter = "abxycd",
       .cursorAfter = 5,
       .other = "xy",
       .otherCursor = 1},
      {"MoveInsert of an empty list", "abcd", 3, OP(L.MoveInsert(2, &O)), 0, "abcd", 3},
      {.name = "MoveInsert at Count is refused",
       .self = "abcd",
       .cursor = 0,
       .op = OP(L.MoveInsert(4, &O)),
       .code = -1,
       .selfAfter = "abcd",
       .cursorAfter = 0,
       .other = "xy",
       .otherCursor = 1,
       .otherAfter = "xy",
       .otherCursorAfter = 1},
      {.name = "MoveRangeFrom the other's first node",
       .self = "abc",
       .cursor = 0,
       .op = OP(L.MoveRangeFrom(1, &O, 0, 0)),
       .code = 0,
       .selfAfter = "axbc",
       .cursorAfter = 0,
       .other = "xy",
       .otherCursor = 0,
       .otherAfter = "y",
       .otherCursorAfter = 0},
      {.name = "MoveRangeFrom at position 0 shifts the cursor",
       .self = "abc",
       .cursor = 0,
       .op = OP(L.MoveRangeFrom(0, &O, 1, 2)),
       .code = 0,
       .selfAfter = "yzabc",
       .cursorAfter = 2,
       .other = "xyz",
       .otherCursor = 0,
       .otherAfter = "x",
       .otherCursorAfter = 0},
      {.name = "MoveRangeFrom, cursor at the position, range from the head keeps its node",
       .self = "abc",
       .cursor = 1,
       .op = OP(L.MoveRangeFrom(1, &O, 0, 0)),
       .code = 0,
       .selfAfter = "axbc",
       .cursorAfter = 2,
       .other = "xy",
       .otherCursor = 1,
       .otherAfter = "y",
       .otherCursorAfter = 0},
      {.name = "MoveRangeFrom, cursor at the position, range further in keeps its index",
       .self = "abc",
       .cursor = 1,
       .op = OP(L.MoveRangeFrom(1, &O, 1, 1)),
       .code = 0,
       .selfAfter = "aybc",
       .cursorAfter = 1,
       .other = "xyz",
       .otherCursor = 1,
       .otherAfter = "xz",
       .otherCursorAfter = 1},
      {.name = "MoveRangeFrom, other cursor inside a range that reached the end",
       .self = "abc",
       .cursor = 2,
       .op = OP(L.MoveRangeFrom(1, &O, 1, 2)),
       .code = 0,
       .selfAfter = "ayzbc",
       .cursorAfter = 4,
       .other = "xyz",
       .otherCursor = 2,
       .otherAfter = "x",
       .otherCursorAfter = 0},
      {.name = "MoveRangeFrom, other cursor after the range",
       .self = "abc",
       .cursor = 0,
       .op = OP(L.MoveRangeFrom(2, &O, 0, 1)),
       .code = 0,
       .selfAfter = "abxyc",
       .cursorAfter = 0,
       .other = "xyzw",
       .otherCursor = 3,
       .otherAfter = "zw",
       .otherCursorAfter = 1},
      {.name = "MoveRangeFrom of the whole other list",
       .self = "abc",
       .cursor = 2,
       .op = OP(L.MoveRangeFrom(2, &O, 0, 1)),
       .code = 0,
       .selfAfter = "abxyc",
       .cursorAfter = 4,
       .other = "xy",
       .otherCursor = 1},
      {.name = "MoveRangeFrom at Count of this list",
       .self = "abc",
       .cursor = 2,
       .op = OP(L.MoveRangeFrom(3, &O, 0, 0)),
       .code = -1,
       .selfAfter = "abc",
       .cursorAfter = 2,
       .other = "xy",
       .otherCursor = 1,
       .otherAfter = "xy",
       .otherCursorAfter = 1},
      {.name = "MoveRangeFrom past the other's end",
       .self = "abc",
       .cursor = 2,
       .op = OP(L.MoveRangeFrom(0, &O, 0, 2)),
       .code = -2,
       .selfAfter = "abc",
       .cursorAfter = 2,
       .other = "xy",
       .otherCursor = 1,
       .otherAfter = "xy",
       .otherCursorAfter = 1},
      {.name = "MoveRangeFrom with last below first",
       .self = "abc",
       .cursor = 2,
       .op = OP(L.MoveRangeFrom(0, &O, 1, 0)),
       .code = -3,
       .selfAfter = "abc",
       .cursorAfter = 2,
       .other = "xy",
       .otherCursor = 1,
       .otherAfter = "xy",
       .otherCursorAfter = 1},
      {"CopyAppend of the list itself is refused", "ab", 1, OP(L.CopyAppend(&L)), -1, "ab", 1},
      {"MovePrepend of the list itself is refused", "ab", 1, OP(L.MovePrepend(&L)), -1, "ab", 1},
      {"MoveInsert of the list itself is refused", "ab", 1, OP(L.MoveInsert(0, &L)), -1, "ab", 1},
      {"MoveRangeFrom the list itself is refused", "ab", 1, OP(L.MoveRangeFrom(0, &L, 1, 1)), -1, "ab", 1},
  });
}

// Dump prints a title line, then one line per position with the item pointer formatted by %p, and
// leaves the cursor where it was.
TEST(LinkedList, DumpPrintsTheTitleAndOneLinePerPosition) {
  TLinkedList list;
  testing::internal::CaptureStdout();
  EXPECT_EQ(list.Dump(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "- pointers to objects in the list ----------\n");

  Fill(list, "ab", 1);
  list.AddEmpty();
  char expected[256];
  // Built with the same %p formatting as Dump so the pointer text matches on any platform; 256
  // bytes hold the title and three lines.
  std::snprintf(expected, sizeof expected,
                "- pointers to objects in the list ----------\n"
                "List->ItemByPos(0):%p\nList->ItemByPos(1):%p\nList->ItemByPos(2):%p\n",
                ItemOf('a'), ItemOf('b'), static_cast<void*>(nullptr));
  testing::internal::CaptureStdout();
  list.Dump();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
  EXPECT_EQ(list.CursorIndex(), 1);
}

}  // namespace
