/*
 * Tests TInstallItemList, a list whose entries each hold a text, a bool value and an untyped
 * object pointer. The tests cover the empty list, the error codes for refused indexes (which must
 * leave the list untouched), insert, delete and exchange, locale-based sorting, case-sensitive
 * IndexOf, and moves and clones that share objects but not entries. They also check that Clear and
 * the destructor leave the objects alone. Texts flattens a list to one string so a whole list can
 * be compared in one expectation.
 */
#include "util/TInstallItemList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Thing only supplies distinct addresses, so tests can check that the very same object pointer
// comes back.
struct Thing {
  int id;
};

// The texts joined with '|', to compare a whole list at once.
std::string Texts(const TInstallItemList& list) {
  std::string s;
  // A separator goes before every text except the first: {"a","b"} gives "a|b" and an empty list
  // gives "".
  for (int i = 0; i < list.Count(); ++i) s += (i ? "|" : "") + list.GetText(i).ToUtf8();
  return s;
}

// Fills a list with texts only: each entry gets value false and a null object.
void AddAll(TInstallItemList& list, const std::vector<const char*>& texts) {
  for (const char* t : texts) list.Add(t, false, nullptr);
}

// On an empty list, the operations report 0 or -1, and the getters with index 0 return an empty
// text, false and null.
TEST(ItemList, NewListIsEmptyAndHarmless) {
  TInstallItemList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Sort(), 0);
  EXPECT_EQ(list.Clear(), 0);
  EXPECT_EQ(list.IndexOf("x"), -1);
  EXPECT_EQ(list.GetText(0), "");
  EXPECT_FALSE(list.GetValue(0));
  EXPECT_EQ(list.GetObject(0), nullptr);
}

TEST(ItemList, EntriesKeepTextValueAndTheVeryObject) {
  Thing a{1}, b{2};
  TInstallItemList list("RESOURCE", true, &a);
  // Add returns 0 on success, not the new index: the entry lands at index 1 and the call still
  // yields 0.
  EXPECT_EQ(list.Add("LNKFILE", false, &b), 0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetText(0), "RESOURCE");
  EXPECT_TRUE(list.GetValue(0));
  EXPECT_EQ(list.GetObject(0), &a);
  EXPECT_EQ(list.GetText(1), "LNKFILE");
  EXPECT_FALSE(list.GetValue(1));
  EXPECT_EQ(list.GetObject(1), &b);
}

// Each case runs on a fresh "a|b|c" list. A refused call must return its code (-1 for a bad index
// or a self transfer, -2 for exchanging an index with itself) and change nothing.
TEST(ItemList, RefusedIndexesChangeNothing) {
  struct Case {
    const char* name;
    int (*op)(TInstallItemList&);
    int code;
  };
  const Case cases[] = {
      {"Insert at Count", [](TInstallItemList& l) { return l.Insert(3, "x", true, nullptr); }, -1},
      {"Insert at -1", [](TInstallItemList& l) { return l.Insert(-1, "x", true, nullptr); }, -1},
      {"Delete at -1", [](TInstallItemList& l) { return l.Delete(-1); }, -1},
      {"Delete at Count", [](TInstallItemList& l) { return l.Delete(3); }, -1},
      {"Exchange of equal indexes", [](TInstallItemList& l) { return l.Exchange(1, 1); }, -2},
      {"Exchange past the end", [](TInstallItemList& l) { return l.Exchange(0, 5); }, -1},
      {"MoveFrom itself", [](TInstallItemList& l) { return l.MoveFrom(&l); }, -1},
      {"MoveAppend itself", [](TInstallItemList& l) { return l.MoveAppend(&l); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TInstallItemList list;
    AddAll(list, {"a", "b", "c"});
    EXPECT_EQ(c.op(list), c.code);
    EXPECT_EQ(Texts(list), "a|b|c");
  }
  // Insert never appends, not even at index 0 of an empty list, because that index equals Count.
  TInstallItemList empty;
  EXPECT_EQ(empty.Insert(0, "x", true, nullptr), -1);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(ItemList, InsertDeleteAndExchange) {
  TInstallItemList list;
  AddAll(list, {"a", "b", "c"});
  // Trace: "a|b|c", insert x at 0 gives "x|a|b|c", insert y at 2 gives "x|a|y|b|c", delete 4
  // removes c, and exchanging 0 and 3 gives "b|a|y|x".
  EXPECT_EQ(list.Insert(0, "x", true, nullptr), 0);
  EXPECT_EQ(Texts(list), "x|a|b|c");
  EXPECT_EQ(list.Insert(2, "y", true, nullptr), 0);
  EXPECT_EQ(Texts(list), "x|a|y|b|c");
  EXPECT_EQ(list.Delete(4), 0);
  EXPECT_EQ(list.Exchange(0, 3), 0);
  EXPECT_EQ(Texts(list), "b|a|y|x");
  // Deleting the only entry must leave an empty list.
  TInstallItemList one("only", true, nullptr);
  EXPECT_EQ(one.Delete(0), 0);
  EXPECT_TRUE(one.IsEmpty());
}

TEST(ItemList, SortOrdersByTheLocaleComparison) {
  struct Case {
    std::vector<const char*> texts;
    const char* sorted;
  };
  // "B" after "a" shows a locale comparison, where byte order would put "B" first. The cases also
  // show that the empty text sorts first and that duplicates are kept.
  const Case cases[] = {
      {{"b", "a", "c"}, "a|b|c"}, {{"x", "a", "x", "b", "a"}, "a|a|b|x|x"},
      {{"B", "a"}, "a|B"},        {{"b", "", "a"}, "|a|b"},
      {{"single"}, "single"},
  };
  for (const Case& c : cases) {
    TInstallItemList list;
    AddAll(list, c.texts);
    EXPECT_EQ(list.Sort(), 0);
    EXPECT_EQ(Texts(list), c.sorted);
    // A second sort must leave an already sorted list as it is.
    list.Sort();
    EXPECT_EQ(Texts(list), c.sorted) << "sorting again changes nothing";
  }
}

// Sort moves whole entries: the value and the object stay with their text.
TEST(ItemList, SortMovesValuesAndObjectsWithTheirTexts) {
  Thing t1{1}, t2{2}, t3{3};
  TInstallItemList list;
  list.Add("c", true, &t3);
  list.Add("a", false, &t1);
  list.Add("b", true, &t2);
  list.Sort();
  EXPECT_EQ(list.GetObject(0), &t1);
  EXPECT_FALSE(list.GetValue(0));
  EXPECT_EQ(list.GetObject(1), &t2);
  EXPECT_EQ(list.GetObject(2), &t3);
}

// The search is case-sensitive and returns the first match: "abc" is found at 2, not at "ABC" at
// 0, and "x" at 1, not at 3.
TEST(ItemList, IndexOfIsCaseSensitiveAndFindsTheFirst) {
  TInstallItemList list;
  AddAll(list, {"ABC", "x", "abc", "x"});
  EXPECT_EQ(list.IndexOf("abc"), 2);
  EXPECT_EQ(list.IndexOf("x"), 1);
  EXPECT_EQ(list.IndexOf("Abc"), -1);
  TInstallItemList upper;
  AddAll(upper, {"ABC"});
  EXPECT_EQ(upper.IndexOf("abc"), -1);
}

TEST(ItemList, MovesAndClonesShareObjectsButNotEntries) {
  Thing t1{1}, t2{2};
  TInstallItemList a, b;
  a.Add("a", true, &t1);
  b.Add("b", false, &t2);
  TInstallItemList empty;
  // Appending an empty list succeeds with 0 and changes nothing; a non-empty source is left empty.
  EXPECT_EQ(a.MoveAppend(&empty), 0);
  EXPECT_EQ(Texts(a), "a");
  EXPECT_EQ(a.MoveAppend(&b), 0);
  EXPECT_EQ(Texts(a), "a|b");
  EXPECT_EQ(b.Count(), 0);

  // The clone holds the same object pointers and values in entries of its own, so deleting from
  // the clone leaves a unchanged.
  std::unique_ptr<TInstallItemList> clone(a.Clone());
  ASSERT_EQ(clone->Count(), 2);
  EXPECT_EQ(clone->GetObject(1), &t2);
  EXPECT_FALSE(clone->GetValue(1));
  clone->Delete(0);
  EXPECT_EQ(Texts(a), "a|b") << "the clone's entries are its own";

  TInstallItemList target;
  target.Add("old", true, nullptr);
  // MoveFrom replaces the target's existing entries, here "old", instead of appending to them.
  EXPECT_EQ(target.MoveFrom(&a), 0);
  EXPECT_EQ(Texts(target), "a|b");
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(target.GetObject(0), &t1);
}

// The same object is stored twice and is read after Clear and after the destructor, so neither may
// free entry objects.
TEST(ItemList, ClearAndDestructorLeaveTheObjectsToTheirOwner) {
  auto* kept = new Thing{7};
  {
    TInstallItemList list;
    list.Add("a", true, kept);
    list.Add("b", true, kept);
    EXPECT_EQ(list.Clear(), 0);
    EXPECT_EQ(list.Count(), 0);
    // After Clear, the underlying List reports cursor index -1.
    EXPECT_EQ(list.List->CursorIndex(), -1);
    // This entry is left for the destructor to discard.
    list.Add("c", true, kept);
  }
  EXPECT_EQ(kept->id, 7);
  delete kept;
}

}  // namespace
