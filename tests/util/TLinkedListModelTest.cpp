// Long seeded random runs of every list operation against a plain vector model that keeps the items and
// the cursor index by the cursor rules; every returned code, the items, the counts and the cursor must
// agree after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LinkedListTestSupport.h"

using namespace listtest;

namespace {

// Reference model: v holds the items in order and cur holds the cursor index, with -1 exactly when
// v is empty.
struct Model {
  std::vector<void*> v;
  int cur = -1;

  int size() const { return static_cast<int>(v.size()); }
  // True only for positions of an existing item.
  bool in(int p) const { return p >= 0 && p < size(); }
  void clear() {
    v.clear();
    cur = -1;
  }
  // The cursor rule of every deletion of n nodes from p.
  void eraseSpan(int p, int n, bool endToFirst) {
    v.erase(v.begin() + p, v.begin() + p + n);
    // Worked example: v=abcde with cur=3, and eraseSpan(1,2) leaves ade. A cursor before p stays
    // as it is, and a cursor in an emptied list becomes -1.
    if (v.empty()) {
      cur = -1;
    } else if (cur >= p + n) {
      cur -= n;
    } else if (cur >= p) {
      if (p < size()) {
        cur = p;
      } else {
        cur = endToFirst ? 0 : p - 1;
      }
    }
  }
  // Appending never moves the cursor, except that the first item of an empty list becomes current.
  void add(void* x) {
    v.push_back(x);
    if (size() == 1) cur = 0;
  }
  // A cursor on the old first item moves onto the new first item. Any other cursor shifts by one
  // to stay on its item: for ab with cur=1, addFirst(x) gives xab with cur=2.
  void addFirst(void* x) {
    v.insert(v.begin(), x);
    if (size() == 1 || cur == 0) {
      cur = 0;
    } else {
      ++cur;
    }
  }
  // The items and the cursor are copied from o, and then o is emptied.
  void takeAll(Model& o) {
    v = o.v;
    cur = o.cur;
    o.clear();
  }
};

// Turns items into one letter each through LetterOf, so the list and the model compare as strings.
std::string Word(const std::vector<void*>& v) {
  std::string s;
  for (void* x : v) s += LetterOf(x);
  return s;
}

// Consistent runs first because the later checks walk the nodes. Then come the counts (stored and
// counted), the items, the cursor, ItemByPos from -1 to size (both out-of-range ends must give
// null), and FirstItem and LastItem.
testing::AssertionResult Matches(const TLinkedList& list, const Model& m) {
  testing::AssertionResult consistent = Consistent(list);
  if (!consistent) return consistent;
  if (list.GetCount() != m.size() || list.CountNodes() != m.size() || list.IsEmpty() != m.v.empty()) {
    return testing::AssertionFailure() << "count " << list.GetCount() << ", model " << m.size();
  }
  if (Items(list) != Word(m.v)) {
    return testing::AssertionFailure() << "items " << Items(list) << ", model " << Word(m.v);
  }
  if (list.CursorIndex() != m.cur) {
    return testing::AssertionFailure()
           << "cursor " << list.CursorIndex() << ", model " << m.cur << " on " << Word(m.v);
  }
  for (int i = -1; i <= m.size(); ++i) {
    void* expected = m.in(i) ? m.v[i] : nullptr;
    if (list.ItemByPos(i) != expected) return testing::AssertionFailure() << "ItemByPos(" << i << ") differs";
  }
  if (list.FirstItem() != (m.v.empty() ? nullptr : m.v.front()) ||
      list.LastItem() != (m.v.empty() ? nullptr : m.v.back())) {
    return testing::AssertionFailure() << "FirstItem or LastItem differs";
  }
  return testing::AssertionSuccess();
}

// Holds two lists with their models, so transfer operations have a partner. Each Step picks a list
// and an operation, applies it to both the list and its model, then compares the returned code and
// both lists. op_ names the step for failure messages.
class Runner {
 public:
  explicit Runner(unsigned seed) : rng_(seed) {}

  // One random step; returns a failure naming the operation when list and model disagree.
  testing::AssertionResult Step() {
    // One step in four works on B, so A tends to be the longer list.
    const bool onB = Pick(0, 3) == 0;
    TLinkedList& L = onB ? b_ : a_;
    Model& M = onB ? mb_ : ma_;
    // O and MO are the partner list and its model for transfer operations; other operations only
    // check that they stayed unchanged.
    TLinkedList& O = onB ? a_ : b_;
    Model& MO = onB ? ma_ : mb_;
    op_.str("");
    op_ << (onB ? "B." : "A.");
    // Operations that succeed return 0, so want only changes for refusals and special codes.
    int got = 0;
    int want = 0;
    // Long lists only slow the full comparison down; pull them back to a small size now and then.
    const int kind = M.size() > 40 ? 12 : Pick(0, 37);
    // Kinds 0 to 36 are handled below; kind 37 falls to the default Add, so plain appends are the
    // most common step.
    switch (kind) {
      case 0:
      case 1: {
        void* x = Item();
        op_ << "Add(" << LetterOf(x) << ")";
        got = L.Add(x);
        M.add(x);
        break;
      }
      case 2: {
        void* x = Item();
        op_ << "AddLast/AddEmpty";
        // A null draw goes through AddEmpty, any other item through AddLast. Both append to the
        // model in the same way.
        got = x != nullptr ? L.AddLast(x) : L.AddEmpty();
        M.add(x);
        break;
      }
      case 3: {
        void* x = Item();
        op_ << "AddFirst(" << LetterOf(x) << ")";
        got = L.AddFirst(x);
        M.addFirst(x);
        break;
      }
      case 4: {
        // Pos draws from -2 to size+1, so indexes just outside both ends are tried as well.
        int p = Pos(M);
        void* x = Item();
        op_ << "Insert(" << p << ")";
        got = L.Insert(p, x);
        // Insert refuses index Count. Only a cursor after p shifts; a cursor at p keeps its index
        // and so ends up on the new item.
        if (!M.in(p)) {
          want = -1;
        } else {
          M.v.insert(M.v.begin() + p, x);
          if (M.cur > p) ++M.cur;
        }
        break;
      }
      case 5: {
        int p = Pos(M);
        op_ << "Delete(" << p << ")";
        got = L.Delete(p);
        if (!M.in(p)) {
          want = -1;
        } else {
          // A single delete at the end moves the cursor to the new last item, not to the first.
          M.eraseSpan(p, 1, false);
        }
        break;
      }
      case 6: {
        const bool first = Pick(0, 1) == 0;
        const bool pop = Pick(0, 1) == 0;
        op_ << (pop ? "Pop" : "Delete") << (first ? "First" : "Last");
        void* expected = M.v.empty() ? nullptr : (first ? M.v.front() : M.v.back());
        if (pop) {
          // A pop returns the removed item, or null on an empty list, and has no code to compare.
          // DeleteFirst and DeleteLast return -1 on an empty list.
          void* item = first ? L.PopFirst() : L.PopLast();
          if (item != expected) return Fail("popped item differs");
        } else {
          got = first ? L.DeleteFirst() : L.DeleteLast();
          want = M.v.empty() ? -1 : 0;
        }
        if (!M.v.empty()) M.eraseSpan(first ? 0 : M.size() - 1, 1, false);
        break;
      }
      case 7: {
        int p = Pos(M);
        void* x = Item();
        op_ << "SetItem(" << p << ")";
        // SetItem replaces the item in place; the cursor does not move.
        got = L.SetItem(p, x);
        if (M.in(p)) {
          M.v[p] = x;
        } else {
          want = -1;
        }
        break;
      }
      case 8: {
        void* x = Item();
        op_ << "IndexOf(" << LetterOf(x) << ")";
        // The model tries the cursor's item first and only then searches from the start. For v=aba
        // with cur=2, IndexOf(a) must be 2, not 0.
        got = L.IndexOf(x);
        want = -1;
        if (!M.v.empty()) {
          if (M.v[M.cur] == x) {
            want = M.cur;
          } else {
            auto it = std::find(M.v.begin(), M.v.end(), x);
            if (it != M.v.end()) want = static_cast<int>(it - M.v.begin());
          }
        }
        break;
      }
      case 9: {
        int a = Pos(M);
        // One exchange in four uses the same index twice, to reach the -2 code.
        int c = Pick(0, 3) == 0 ? a : Pos(M);
        op_ << "Exchange(" << a << "," << c << ")";
        got = L.Exchange(a, c);
        // The range check comes before the equality check, so Exchange(5,5) on three items gives
        // -1.
        if (!M.in(a) || !M.in(c)) {
          want = -1;
        } else if (a == c) {
          want = -2;
        } else {
          std::swap(M.v[a], M.v[c]);
        }
        break;
      }
      case 10: {
        op_ << "MoveFrom";
        // MoveFrom always empties L first, even when O is empty. L then takes O's items together
        // with O's cursor.
        got = L.MoveFrom(&O);
        M.clear();
        if (!MO.v.empty()) M.takeAll(MO);
        break;
      }
      case 11: {
        op_ << "MoveAppend";
        // Appending keeps L's cursor, unless L was empty and takes over O's cursor.
        got = L.MoveAppend(&O);
        if (!MO.v.empty()) {
          if (M.v.empty()) {
            M.takeAll(MO);
          } else {
            M.v.insert(M.v.end(), MO.v.begin(), MO.v.end());
            MO.clear();
          }
        }
        break;
      }
      case 12: {
        int f = Pos(M);
        // One range in three is a single index, which follows different rules below.
        int l = Pick(0, 2) == 0 ? f : Pos(M);
        op_ << "DeleteRange(" << f << "," << l << ")";
        got = L.DeleteRange(f, l);
        // The codes are checked in this order: -1 for a reversed range, -2 for a single index out
        // of range, -3 for a wider range that is out of range.
        if (f > l) {
          want = -1;
        } else if (f == l) {
          if (M.in(f)) {
            M.eraseSpan(f, 1, false);
          } else {
            want = -2;
          }
        } else if (f < 0 || f >= M.size() || l >= M.size()) {
          want = -3;
        } else {
          // Unlike a single delete, a removed range that reaches the end sends the cursor to index
          // 0. For abcd with cur=3, DeleteRange(2,3) leaves ab with cur=0, but DeleteRange(3,3)
          // leaves abc with cur=2.
          M.eraseSpan(f, l - f + 1, true);
        }
        break;
      }
      case 13:
      case 14: {
        const bool atMost = kind == 14;
        int p = Pos(M);
        // n runs from -1 to 6 to reach zero, negative counts and counts past the end.
        int n = Pick(-1, 6);
        op_ << (atMost ? "DeleteAtMost(" : "DeleteCount(") << p << "," << n << ")";
        got = atMost ? L.DeleteAtMost(p, n) : L.DeleteCount(p, n);
        // DeleteCount refuses a count that runs past the end, and DeleteAtMost clips it. With size
        // 5, p=3 and n=4, the first gives -1 and the second removes 2 items.
        if (!M.in(p) || n < 1 || (!atMost && p + n > M.size())) {
          want = -1;
        } else {
          M.eraseSpan(p, std::min(n, M.size() - p), false);
        }
        break;
      }
      case 15: {
        int p = Pos(M);
        op_ << "DeleteFrom(" << p << ")";
        got = L.DeleteFrom(p);
        if (!M.in(p)) {
          want = -1;
        } else {
          // DeleteFrom drops everything from p on; a cursor at or after p moves to the last
          // survivor at p-1.
          M.v.resize(p);
          if (M.v.empty()) {
            M.cur = -1;
          } else if (M.cur >= p) {
            M.cur = p - 1;
          }
        }
        break;
      }
      case 16: {
        int p = Pos(M);
        op_ << "DeleteUpTo(" << p << ")";
        got = L.DeleteUpTo(p);
        if (!M.in(p)) {
          want = -1;
        } else {
          // DeleteUpTo drops indexes 0 to p. A cursor past p shifts down by p+1, otherwise it goes
          // to 0: for abcde with cur=4, DeleteUpTo(1) leaves cde with cur=2.
          M.v.erase(M.v.begin(), M.v.begin() + p + 1);
          if (M.v.empty()) {
            M.cur = -1;
          } else if (M.cur > p) {
            M.cur -= p + 1;
          } else {
            M.cur = 0;
          }
        }
        break;
      }
      case 17: {
        // The range reaches -1 and up to three past the size. Zero or less clears the list, a
        // larger n appends null items, and a smaller n truncates with the cursor clamped to the
        // new last index.
        int n = Pick(-1, M.size() + 3);
        op_ << "SetCount(" << n << ")";
        got = L.SetCount(n);
        if (n <= 0) {
          M.clear();
        } else if (n > M.size()) {
          while (M.size() < n) M.add(nullptr);
        } else if (n < M.size()) {
          M.v.resize(n);
          if (M.cur >= n) M.cur = n - 1;
        }
        break;
      }
      case 18: {
        op_ << "DeleteNullItems";
        // Returns 1 when there was no null item and 0 when any was removed, including on an empty
        // list, which returns 1.
        got = L.DeleteNullItems();
        want = 1;
        // p only advances past kept items, so runs of nulls are all removed.
        for (int p = 0; p < M.size();) {
          if (M.v[p] == nullptr) {
            M.eraseSpan(p, 1, false);
            want = 0;
          } else {
            ++p;
          }
        }
        break;
      }
      case 19: {
        int from = Pos(M);
        int to = Pos(M);
        op_ << "Move(" << from << "," << to << ")";
        got = L.Move(from, to);
        // The codes are checked in this order: -1 for a bad source, -2 for the same index, -3 for
        // a bad target.
        if (!M.in(from)) {
          want = -1;
        } else if (from == to) {
          want = -2;
        } else if (!M.in(to)) {
          want = -3;
        } else {
          void* x = M.v[from];
          M.v.erase(M.v.begin() + from);
          M.v.insert(M.v.begin() + to, x);
          // Only a cursor strictly between the two indexes shifts. For abcde with cur=2 (c),
          // Move(0,3) gives bcdae with cur=1, still on c. A cursor at from or at to keeps its
          // index.
          if (from < to && M.cur > from && M.cur < to) --M.cur;
          if (from > to && M.cur < from && M.cur > to) ++M.cur;
        }
        break;
      }
      case 20:
      case 21: {
        int f = Pos(M);
        // Half the time l lies close to f, from f-1 to f+3, to produce short and reversed ranges.
        int l = Pick(0, 1) == 0 ? f + Pick(-1, 3) : Pos(M);
        int t = Pos(M);
        op_ << "MoveRange(" << f << "," << l << "," << t << ")";
        got = L.MoveRange(f, l, t);
        if (!M.in(f) || !M.in(l)) {
          want = -1;
        } else if (l < f) {
          want = -2;
        } else if (!M.in(t)) {
          want = -3;
        } else if (f <= t && t <= l) {
          want = -4;
        } else if (t != l + 1) {
          const int n = l - f + 1;
          // The block is inserted before the item that was at t. For abcdef, MoveRange(1,2,4)
          // gives adbcef: a cursor on b goes from 1 to 2, and a cursor on d goes from 3 to 1.
          std::vector<void*> block(M.v.begin() + f, M.v.begin() + l + 1);
          std::vector<void*> rest;
          for (int i = 0; i < M.size(); ++i) {
            if (i == t) rest.insert(rest.end(), block.begin(), block.end());
            if (i < f || i > l) rest.push_back(M.v[i]);
          }
          M.v = rest;
          const bool inBlock = M.cur >= f && M.cur <= l;
          if (t > l) {
            if (inBlock) {
              M.cur += t - l - 1;
            } else if (M.cur > l && M.cur < t) {
              M.cur -= n;
            }
          } else if (M.cur != t) {
            if (inBlock) {
              M.cur += t - f;
            } else if (M.cur > t && M.cur < f) {
              M.cur += n;
            }
          }
        }
        break;
      }
      case 22: {
        // Plain draws are mostly invalid. Two times in three, when there are at least two items,
        // four sorted in-range positions are used instead.
        int f1 = Pos(M), l1 = Pos(M), f2 = Pos(M), l2 = Pos(M);
        if (Pick(0, 2) > 0 && M.size() >= 2) {
          // Mostly valid, non-overlapping ranges in either order, adjacent or apart.
          std::vector<int> q{Pick(0, M.size() - 1), Pick(0, M.size() - 1), Pick(0, M.size() - 1),
                             Pick(0, M.size() - 1)};
          std::sort(q.begin(), q.end());
          f1 = q[0], l1 = q[1], f2 = q[2], l2 = q[3];
          // If l1 equals f2 the ranges would share an item, so f2 moves on by one when the second
          // range has room. An equal single-item range stays overlapping and invalid.
          if (l1 == f2 && f2 < l2) ++f2;
          if (Pick(0, 1) == 0) {
            std::swap(f1, f2);
            std::swap(l1, l2);
          }
        }
        op_ << "ExchangeRanges(" << f1 << "," << l1 << "," << f2 << "," << l2 << ")";
        got = L.ExchangeRanges(f1, l1, f2, l2);
        // Both ranges must be in range, in order, and disjoint; either range may come first.
        const bool valid =
            M.in(f1) && M.in(l1) && M.in(f2) && M.in(l2) && f1 <= l1 && f2 <= l2 && (l1 < f2 || l2 < f1);
        if (!valid) {
          want = -1;
        } else {
          // Once ranges are ordered, the result is the prefix, the second range, the gap, the
          // first range and the tail. For abcdef with (0,1,3,4) it is decabf. The cursor keeps its
          // index.
          if (f1 > f2) {
            std::swap(f1, f2);
            std::swap(l1, l2);
          }
          std::vector<void*> r(M.v.begin(), M.v.begin() + f1);
          r.insert(r.end(), M.v.begin() + f2, M.v.begin() + l2 + 1);
          r.insert(r.end(), M.v.begin() + l1 + 1, M.v.begin() + f2);
          r.insert(r.end(), M.v.begin() + f1, M.v.begin() + l1 + 1);
          r.insert(r.end(), M.v.begin() + l2 + 1, M.v.end());
          M.v = r;
        }
        break;
      }
      case 23: {
        op_ << "Reverse";
        // An empty list gives -1; otherwise the items reverse and the cursor keeps its index.
        got = L.Reverse();
        if (M.v.empty()) {
          want = -1;
        } else {
          std::reverse(M.v.begin(), M.v.end());
        }
        break;
      }
      case 24: {
        int s = Pos(M), e = Pos(M);
        op_ << "CountBetween(" << s << "," << e << ")";
        // Nodes are found by walking from First. A null start counts 0, an end at or after start
        // counts inclusively, and a null or earlier end counts to the last node: for size 5, s=3
        // and e=1 the count is 2.
        TLinkedListNode* start = M.in(s) ? NodeAt(L, s) : nullptr;
        TLinkedListNode* end = M.in(e) ? NodeAt(L, e) : nullptr;
        got = L.CountBetween(start, end);
        if (start == nullptr) {
          want = 0;
        } else if (end != nullptr && e >= s) {
          want = e - s + 1;
        } else {
          want = M.size() - s;
        }
        break;
      }
      case 25: {
        int f = Pos(M), l = Pos(M);
        op_ << "ExtractRange(" << f << "," << l << ")";
        // ExtractRange always returns a list, which is empty for a bad range. A cursor inside the
        // range keeps its relative place in the returned list and the source cursor goes to 0.
        // Otherwise the returned cursor is 0 and a source cursor after the range shifts down.
        std::unique_ptr<TLinkedList> out(L.ExtractRange(f, l));
        Model mo;
        if (!(l < f || f < 0 || l >= M.size())) {
          const int n = l - f + 1;
          mo.v.assign(M.v.begin() + f, M.v.begin() + l + 1);
          M.v.erase(M.v.begin() + f, M.v.begin() + l + 1);
          if (M.cur >= f && M.cur <= l) {
            mo.cur = M.cur - f;
            M.cur = M.v.empty() ? -1 : 0;
          } else {
            mo.cur = 0;
            if (M.cur > l) M.cur -= n;
          }
        }
        if (out == nullptr) return Fail("no list returned");
        if (auto r = Matches(*out, mo); !r) return Fail("returned list: ") << r.message();
        break;
      }
      case 26: {
        int p = Pos(M);
        op_ << "CopyItem(" << p << ")";
        // CopyItem returns an empty list for a bad index, never null.
        std::unique_ptr<TLinkedList> out(L.CopyItem(p));
        Model mo;
        if (M.in(p)) mo.add(M.v[p]);
        if (out == nullptr) return Fail("no list returned");
        if (auto r = Matches(*out, mo); !r) return Fail("returned list: ") << r.message();
        break;
      }
      case 27: {
        int f = Pos(M), l = Pos(M);
        op_ << "CopyRange(" << f << "," << l << ")";
        // CopyRange returns null for a bad range, unlike ExtractRange and CopyItem.
        std::unique_ptr<TLinkedList> out(L.CopyRange(f, l));
        if (!M.in(f) || !M.in(l) || l < f) {
          if (out != nullptr) return Fail("a list was returned for a bad range");
        } else {
          Model mo;
          for (int i = f; i <= l; ++i) mo.add(M.v[i]);
          if (out == nullptr) return Fail("no list returned");
          if (auto r = Matches(*out, mo); !r) return Fail("returned list: ") << r.message();
        }
        break;
      }
      case 28: {
        op_ << "Clone";
        std::unique_ptr<TLinkedList> out(L.Clone());
        if (out == nullptr) return Fail("no list returned");
        if (auto r = Matches(*out, M); !r) return Fail("clone: ") << r.message();
        // The items already match; walking both lists in step shows that every clone node is a new
        // one.
        for (TLinkedListNode *x = out->First, *y = L.First; x != nullptr; x = x->Next, y = y->Next) {
          if (x == y) return Fail("clone shares a node");
        }
        break;
      }
      case 29: {
        op_ << "CopyAppend";
        // CopyAppend leaves O untouched. L's cursor is only set, to 0, when L was empty before.
        got = L.CopyAppend(&O);
        const bool wasEmpty = M.v.empty();
        M.v.insert(M.v.end(), MO.v.begin(), MO.v.end());
        if (wasEmpty && !M.v.empty()) M.cur = 0;
        break;
      }
      case 30: {
        op_ << "MovePrepend";
        got = L.MovePrepend(&O);
        if (!MO.v.empty()) {
          if (M.v.empty()) {
            M.takeAll(MO);
          } else {
            M.v.insert(M.v.begin(), MO.v.begin(), MO.v.end());
            // The cursor shifts by the number of prepended items, so it stays on its item.
            M.cur += MO.size();
            MO.clear();
          }
        }
        break;
      }
      case 31: {
        int p = Pos(M);
        op_ << "MoveInsert(" << p << ")";
        // p must be valid in L even when O is empty. Unlike Insert, a cursor at p also shifts, so
        // it stays on its item.
        got = L.MoveInsert(p, &O);
        if (!M.in(p)) {
          want = -1;
        } else if (!MO.v.empty()) {
          M.v.insert(M.v.begin() + p, MO.v.begin(), MO.v.end());
          if (M.cur >= p) M.cur += MO.size();
          MO.clear();
        }
        break;
      }
      case 32:
      case 33: {
        int p = Pos(M);
        int f = Pos(MO);
        // The range is drawn in the partner list, with l close to f half the time.
        int l = Pick(0, 1) == 0 ? f + Pick(-1, 2) : Pos(MO);
        op_ << "MoveRangeFrom(" << p << ",other," << f << "," << l << ")";
        got = L.MoveRangeFrom(p, &O, f, l);
        // The codes are checked in this order: -1 for a bad target in L, -2 for a range outside O,
        // -3 for a reversed range.
        if (!M.in(p)) {
          want = -1;
        } else if (f < 0 || l >= MO.size()) {
          want = -2;
        } else if (l < f) {
          want = -3;
        } else {
          const int n = l - f + 1;
          std::vector<void*> block(MO.v.begin() + f, MO.v.begin() + l + 1);
          MO.v.erase(MO.v.begin() + f, MO.v.begin() + l + 1);
          if (MO.v.empty()) {
            MO.cur = -1;
          } else if (MO.cur > l) {
            MO.cur -= n;
          } else if (MO.cur >= f) {
            // A source cursor inside the removed range goes to 0 when the range started at 0, to
            // the last survivor when the range ran to the end, and otherwise to f.
            MO.cur = f == 0 ? 0 : (f >= MO.size() ? f - 1 : f);
          }
          M.v.insert(M.v.begin() + p, block.begin(), block.end());
          // L's cursor shifts by n when the block goes in at the front, when the cursor is after
          // p, or when it is at p and f was 0.
          if (p == 0 || M.cur > p || (M.cur == p && f == 0)) M.cur += n;
        }
        break;
      }
      case 34: {
        op_ << "Clear";
        got = L.Clear();
        M.clear();
        break;
      }
      case 35: {
        int p = Pos(M);
        op_ << "NodeByPos(" << p << ")";
        TLinkedListNode* n = L.NodeByPos(p);
        // A valid p must give the node reached by walking Next from First; any other p must give
        // null.
        if (M.in(p) ? n != NodeAt(L, p) : n != nullptr) return Fail("wrong node");
        break;
      }
      case 36: {
        op_ << "self transfer";
        // All seven calls either transfer from L to itself or pass null. Each must return -1, and
        // the models stay as they are, so Matches proves nothing changed.
        const int which = Pick(0, 6);
        switch (which) {
          case 0:
            got = L.MoveFrom(&L);
            break;
          case 1:
            got = L.MoveAppend(&L);
            break;
          case 2:
            got = L.CopyAppend(&L);
            break;
          case 3:
            got = L.MovePrepend(&L);
            break;
          case 4:
            got = L.MoveInsert(0, &L);
            break;
          case 5:
            got = L.MoveRangeFrom(0, &L, 0, 0);
            break;
          default:
            got = L.MoveAppend(nullptr);
            break;
        }
        want = -1;
        break;
      }
      default: {
        void* x = Item();
        op_ << "Add(" << LetterOf(x) << ")";
        got = L.Add(x);
        M.add(x);
        break;
      }
    }
    // The code is checked first, then both lists, because transfer operations also change the
    // partner.
    if (got != want) return Fail("result ") << got << ", expected " << want;
    if (auto r = Matches(L, M); !r) return Fail("this list: ") << r.message();
    if (auto r = Matches(O, MO); !r) return Fail("other list: ") << r.message();
    return testing::AssertionSuccess();
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Ranges are one wider than valid on both sides: from -2 to size+1.
  int Pos(const Model& m) { return Pick(-2, m.size() + 1); }
  // Draws one of eight characters and turns it into an item through ItemOf.
  void* Item() { return ItemOf("abcdefg."[Pick(0, 7)]); }
  // Walks Next p times; callers only pass positions that in() accepts.
  static TLinkedListNode* NodeAt(const TLinkedList& list, int p) {
    TLinkedListNode* n = list.First;
    for (int i = 0; i < p; ++i) n = n->Next;
    return n;
  }
  // The failure message starts with the description of the current step.
  testing::AssertionResult Fail(const char* what) {
    return testing::AssertionFailure() << op_.str() << ": " << what;
  }

  std::mt19937 rng_;
  TLinkedList a_, b_;
  Model ma_, mb_;
  std::ostringstream op_;
};

// Each seed gets a fresh Runner, so the seed and step in a failure message are enough to replay
// it. ASSERT stops at the first disagreement because later steps would build on a model that no
// longer matches.
TEST(LinkedListModel, RandomSequencesAgreeWithTheVectorModel) {
  constexpr unsigned kSeeds = 100;
  constexpr int kSteps = 5000;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    Runner runner(seed);
    for (int step = 0; step < kSteps; ++step) {
      testing::AssertionResult r = runner.Step();
      ASSERT_TRUE(r) << "seed " << seed << ", step " << step;
    }
  }
}

}  // namespace
