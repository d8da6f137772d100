/*
 * Tests for TNqTwoStringList, an ordered list of text pairs, and for SplitToStringList. Most tests
 * build a list through ListOf, call one member, then compare PairsOf against an expected vector of
 * UTF-8 pairs, so gtest prints any mismatch in full. Member results are checked as status codes: 0
 * on success, -1 for a refused index or argument, and -2 where Exchange is given one index twice.
 * The TwoStringListView tests run ShowDebugView under a ModalScript, whose Inspect step records
 * the open form and its memo and then closes the form, which ends the modal call.
 */
#include "util/TNqTwoStringList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fmx/TApplication.h"
#include "fmx/TForm.h"
#include "pack/tzkmemo_class.h"
#include "support/GuiTest.h"
#include "support/ModalScript.h"
#include "system/Exception.h"
#include "system/TStrings.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reads pairs only up to Count(), so the out-of-range reads tested below are never reached here.
Pairs PairsOf(const TNqTwoStringList& list) {
  Pairs pairs;
  for (int i = 0; i < list.Count(); ++i)
    pairs.emplace_back(list.GetFirst(i).ToUtf8(), list.GetSecond(i).ToUtf8());
  return pairs;
}

// Fills the list with Add only, so tests of Insert, Delete and the rest start from a known order.
// The caller owns the result.
std::unique_ptr<TNqTwoStringList> ListOf(const Pairs& pairs) {
  auto list = std::make_unique<TNqTwoStringList>();
  for (const auto& [first, second] : pairs) list->Add(first, second);
  return list;
}

std::unique_ptr<TStringList> LinesOf(const std::vector<std::string>& lines) {
  auto list = std::make_unique<TStringList>();
  for (const std::string& line : lines) list->Add(line);
  return list;
}

std::vector<std::string> StringsOf(const TStrings& strings) {
  std::vector<std::string> out;
  for (int i = 0; i < strings.Count(); ++i) out.push_back(strings.Get(i).ToUtf8());
  return out;
}

// One row per input line: the line and the two halves it should split into.
struct SplitCase {
  const char* line;
  const char* first;
  const char* second;
};

// The line is cut at its first '=' only, so later '=' signs stay in the second half, as in "a=b=c"
// giving "a" and "b=c". A line without '=' goes whole into the first half. Spaces are never
// trimmed.
const SplitCase kSplitCases[] = {
    {"", "", ""},
    {"abc", "abc", ""},
    {"=", "", ""},
    {"=abc", "", "abc"},
    {"abc=", "abc", ""},
    {" a = b ", " a ", " b "},
    {"a=b=c", "a", "b=c"},
    {"==", "", "="},
    {"key=value", "key", "value"},
    {"no separator here", "no separator here", ""},
};

// Built from the same table as SplitCaseLines, so expected pairs and input lines line up index by
// index.
Pairs ExpectedSplit() {
  Pairs expected;
  for (const SplitCase& c : kSplitCases) expected.emplace_back(c.first, c.second);
  return expected;
}

std::unique_ptr<TStringList> SplitCaseLines() {
  std::vector<std::string> lines;
  for (const SplitCase& c : kSplitCases) lines.push_back(c.line);
  return LinesOf(lines);
}

// The constructor and MakeTwoStringList each take the separator by value or through a pointer, and
// all four routes must give the same pairs.
TEST(TwoStringList, SplitsEachLineAtItsFirstSeparator) {
  auto lines = SplitCaseLines();
  const WideChar separator = u'=';
  TNqTwoStringList byValue(lines.get(), separator);
  TNqTwoStringList byPointer(lines.get(), &separator);
  std::unique_ptr<TNqTwoStringList> made(MakeTwoStringList(lines.get(), separator));
  std::unique_ptr<TNqTwoStringList> madeByPointer(MakeTwoStringList(lines.get(), &separator));
  EXPECT_EQ(PairsOf(byValue), ExpectedSplit());
  EXPECT_EQ(PairsOf(byPointer), ExpectedSplit());
  EXPECT_EQ(PairsOf(*made), ExpectedSplit());
  EXPECT_EQ(PairsOf(*madeByPointer), ExpectedSplit());
  // The source keeps all its lines, so building a list does not consume its input.
  EXPECT_EQ(lines->Count(), static_cast<int>(std::size(kSplitCases))) << "the lines are only read";
}

TEST(TwoStringList, SeparatorMatchesExactlyNotByLocale) {
  // Precomposed e-acute and e with a combining accent are equal to the locale comparison, not here.
  auto lines = LinesOf({"xe\xcc\x81y", "x\xc3\xa9y"});
  TNqTwoStringList list(lines.get(), u'\u00e9');
  EXPECT_EQ(PairsOf(list), (Pairs{{"xe\xcc\x81y", ""}, {"x", "y"}}));
}

// A null TStrings gives an empty list, but a null separator pointer throws EArgumentException from
// both the constructor and the factory.
TEST(TwoStringList, NoLinesGiveAnEmptyListAndANilSeparatorIsRefused) {
  TNqTwoStringList none(static_cast<const TStrings*>(nullptr), u'=');
  EXPECT_TRUE(none.IsEmpty());
  auto lines = LinesOf({"a=b"});
  EXPECT_THROW(TNqTwoStringList(lines.get(), static_cast<const WideChar*>(nullptr)), EArgumentException);
  // The delete runs only if the factory returns; here the throw comes first.
  EXPECT_THROW(delete MakeTwoStringList(lines.get(), static_cast<const WideChar*>(nullptr)),
               EArgumentException);
}

// Neither a default-constructed list nor a one-pair list throws on IsEmpty or Count.
TEST(TwoStringList, ConstructorsAndReads) {
  TNqTwoStringList empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.Count(), 0);

  TNqTwoStringList one("first", "second");
  EXPECT_FALSE(one.IsEmpty());
  EXPECT_EQ(PairsOf(one), (Pairs{{"first", "second"}}));
  EXPECT_EQ(one.GetString(1, 0), "second");
  // GetString selects the second text only when which is 1. Here 0, 2, -1 and 100 all read the
  // first.
  for (int which : {0, 2, -1, 100}) EXPECT_EQ(one.GetString(which, 0), "first") << which;
  // Add answers 0 as its status, not the index of the new pair.
  EXPECT_EQ(one.Add("x", "y"), 0);
  EXPECT_EQ(PairsOf(one), (Pairs{{"first", "second"}, {"x", "y"}}));
}

// Reading outside the list gives empty text rather than throwing, for both texts and through
// GetString.
TEST(TwoStringList, ReadsOutsideTheListGiveEmptyTexts) {
  TNqTwoStringList list("a", "b");
  for (int index : {-1, 1, 7}) {
    EXPECT_EQ(list.GetFirst(index), "") << index;
    EXPECT_EQ(list.GetSecond(index), "") << index;
    EXPECT_EQ(list.GetString(1, index), "") << index;
  }
}

// AddNumbered(n) appends n pairs whose two texts are both the decimal index, counting from 0
// whatever the list already holds. A count of 0 or below adds nothing and still answers 0.
TEST(TwoStringList, AddNumberedAppendsIndexPairs) {
  TNqTwoStringList list;
  EXPECT_EQ(list.AddNumbered(3), 0);
  EXPECT_EQ(PairsOf(list), (Pairs{{"0", "0"}, {"1", "1"}, {"2", "2"}}));
  EXPECT_EQ(list.AddNumbered(0), 0);
  EXPECT_EQ(list.AddNumbered(-4), 0);
  EXPECT_EQ(list.Count(), 3);
  list.Clear();
  list.Add("a", "b");
  // The list holds one pair, so the numbered pairs sit at indexes 1 to 11: GetFirst(1) is "0" and
  // GetSecond(11) is "10", giving Count 12.
  list.AddNumbered(11);
  EXPECT_EQ(list.Count(), 12);
  EXPECT_EQ(list.GetFirst(1), "0");
  EXPECT_EQ(list.GetSecond(11), "10");
}

// Insert puts the new pair before the pair at index. Index Count, the end position, is refused
// with -1 like any outside index, so Insert cannot append.
TEST(TwoStringList, InsertTakesTheIndexOfAnExistingPair) {
  struct Case {
    int index;
    int result;
    Pairs after;
  };
  const Pairs start{{"a", "1"}, {"b", "2"}, {"c", "3"}};
  const Case cases[] = {
      {0, 0, {{"n", "N"}, {"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {1, 0, {{"a", "1"}, {"n", "N"}, {"b", "2"}, {"c", "3"}}},
      {2, 0, {{"a", "1"}, {"b", "2"}, {"n", "N"}, {"c", "3"}}},
      {3, -1, start},
      {4, -1, start},
      {-1, -1, start},
  };
  for (const Case& c : cases) {
    auto list = ListOf(start);
    EXPECT_EQ(list->Insert(c.index, "n", "N"), c.result) << c.index;
    EXPECT_EQ(PairsOf(*list), c.after) << c.index;
  }
  TNqTwoStringList empty;
  // An empty list has no existing pair, so every index is refused and the list stays empty.
  for (int index : {0, 1, -1}) EXPECT_EQ(empty.Insert(index, "n", "N"), -1) << index;
  EXPECT_TRUE(empty.IsEmpty());
}

// Delete answers 0 after removing one pair and -1 for an outside index, leaving the list
// unchanged.
TEST(TwoStringList, DeleteRemovesOnePairAndRefusesOutsideIndexes) {
  auto list = ListOf({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  EXPECT_EQ(list->Delete(3), -1);
  EXPECT_EQ(list->Delete(-1), -1);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Delete(1), 0);
  EXPECT_EQ(PairsOf(*list), (Pairs{{"a", "1"}, {"c", "3"}}));
  EXPECT_EQ(list->Delete(1), 0);
  EXPECT_EQ(list->Delete(0), 0);
  EXPECT_TRUE(list->IsEmpty());
  // After three deletes the list is empty, so index 0 is outside it.
  EXPECT_EQ(list->Delete(0), -1);
  EXPECT_EQ(list->Add("z", "9"), 0);
  EXPECT_EQ(PairsOf(*list), (Pairs{{"z", "9"}}));
}

// Exchange answers -2 when both indexes are the same and -1 when either is outside the list. In
// both cases the order stays as it was.
TEST(TwoStringList, ExchangeReportsTheLinkedListsResult) {
  struct Case {
    int a, b, result;
    Pairs after;
  };
  const Pairs start{{"a", "1"}, {"b", "2"}, {"c", "3"}};
  const Case cases[] = {
      {2, 2, -2, start},
      {0, 3, -1, start},
      {-1, 1, -1, start},
      {0, 2, 0, {{"c", "3"}, {"b", "2"}, {"a", "1"}}},
      {2, 1, 0, {{"a", "1"}, {"c", "3"}, {"b", "2"}}},
  };
  for (const Case& c : cases) {
    auto list = ListOf(start);
    EXPECT_EQ(list->Exchange(c.a, c.b), c.result) << c.a << "," << c.b;
    EXPECT_EQ(PairsOf(*list), c.after) << c.a << "," << c.b;
  }
}

// Clear answers 0 even on an empty list, and the list takes new pairs afterwards.
TEST(TwoStringList, ClearEmptiesAndTheListStaysUsable) {
  auto list = ListOf({{"a", "1"}, {"b", "2"}});
  EXPECT_EQ(list->Clear(), 0);
  EXPECT_TRUE(list->IsEmpty());
  EXPECT_EQ(list->Clear(), 0);
  list->Add("c", "3");
  EXPECT_EQ(PairsOf(*list), (Pairs{{"c", "3"}}));
}

// IndexOf compares under the locale. Composed and decomposed forms of a letter match, but accents
// and case still count, and the lowest matching index wins.
TEST(TwoStringList, SearchesUseTheLocaleComparison) {
  TNqTwoStringList empty;
  EXPECT_EQ(empty.IndexOfFirst("a"), -1);
  EXPECT_EQ(empty.IndexOfSecond(""), -1);

  auto list = ListOf({{"x", "one"}, {"caf\xc3\xa9", "two"}, {"x", "three"}, {"", "one"}, {"A", ""}});
  struct Case {
    int which;
    const char* text;
    int index;
  };
  const Case cases[] = {
      {0, "x", 0},             // the lower of two equal texts
      {0, "cafe\xcc\x81", 1},  // equal to the locale, different code units
      {0, "cafe", -1},         // the accent counts
      {0, "a", -1},            // case-sensitive
      {0, "A", 4},
      {0, "", 3},
      {0, "one", -1},
      {1, "one", 0},
      {1, "three", 2},
      {1, "", 4},
      {1, "x", -1},
      {2, "x", 0},
      {-1, "one", -1},
  };
  // Only which 1 searches the second texts, so every other which, including -1, is checked against
  // IndexOfFirst.
  for (const Case& c : cases) {
    EXPECT_EQ(list->IndexOf(c.which, c.text), c.index) << c.which << " " << c.text;
    if (c.which == 1) {
      EXPECT_EQ(list->IndexOfSecond(c.text), c.index) << c.text;
    } else {
      EXPECT_EQ(list->IndexOfFirst(c.text), c.index) << c.text;
    }
  }
}

// Sorting follows the locale, not code units. Empty sorts first, lower case comes before upper
// case of the same letter, and an accented letter falls between its plain letter and the next one.
// Each pair moves as a whole.
TEST(TwoStringList, SortsInLocaleOrderCarryingWholePairs) {
  auto list = ListOf({{"B", "1"}, {"a", "2"}});
  EXPECT_EQ(list->SortByFirst(), 0);
  EXPECT_EQ(PairsOf(*list), (Pairs{{"a", "2"}, {"B", "1"}}));

  list = ListOf({{"b", "1"}, {"B", "2"}, {"", "3"}, {"A", "4"}, {"a", "5"}, {"\xc3\xa1", "6"}});
  EXPECT_EQ(list->SortByFirst(), 0);
  EXPECT_EQ(PairsOf(*list),
            (Pairs{{"", "3"}, {"a", "5"}, {"A", "4"}, {"\xc3\xa1", "6"}, {"b", "1"}, {"B", "2"}}));

  list = ListOf({{"1", "b"}, {"2", ""}, {"3", "C"}, {"4", "a"}});
  EXPECT_EQ(list->SortBySecond(), 0);
  EXPECT_EQ(PairsOf(*list), (Pairs{{"2", ""}, {"4", "a"}, {"1", "b"}, {"3", "C"}}));
}

// Lists of zero or one pair are left as they were, and both sorts still answer 0.
TEST(TwoStringList, SortIsTheExchangeSortAndNotStable) {
  // b1 and b2 have equal keys; the exchange of b1 with a carries b1 past b2.
  auto list = ListOf({{"b", "1"}, {"b", "2"}, {"a", "3"}});
  list->SortByFirst();
  EXPECT_EQ(PairsOf(*list), (Pairs{{"a", "3"}, {"b", "2"}, {"b", "1"}}));

  for (const Pairs& small : {Pairs{}, Pairs{{"z", "y"}}}) {
    auto tiny = ListOf(small);
    EXPECT_EQ(tiny->SortByFirst(), 0);
    EXPECT_EQ(tiny->SortBySecond(), 0);
    EXPECT_EQ(PairsOf(*tiny), small);
  }
}

// MoveFrom drops the target's old pairs, takes all of the other list's pairs in order, and leaves
// the other list empty but usable.
TEST(TwoStringList, MoveFromReplacesThePairsAndLeavesTheOtherEmpty) {
  auto list = ListOf({{"old", "1"}, {"older", "2"}});
  auto other = ListOf({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  EXPECT_EQ(list->MoveFrom(*other), 0);
  EXPECT_EQ(PairsOf(*list), (Pairs{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  EXPECT_TRUE(other->IsEmpty());
  other->Add("again", "x");
  EXPECT_EQ(PairsOf(*other), (Pairs{{"again", "x"}}));
  EXPECT_EQ(list->GetFirst(2), "c");

  // Moving from an empty list leaves the target empty too, since its old pairs are dropped first.
  TNqTwoStringList empty;
  EXPECT_EQ(list->MoveFrom(empty), 0);
  EXPECT_TRUE(list->IsEmpty());
  EXPECT_TRUE(empty.IsEmpty());
}

// MoveAppend keeps the target's pairs and adds the other list's pairs after them. An empty target
// works as well, taking all pairs in order.
TEST(TwoStringList, MoveAppendAddsThePairsBehindTheLast) {
  auto list = ListOf({{"a", "1"}});
  auto other = ListOf({{"b", "2"}, {"c", "3"}});
  EXPECT_EQ(list->MoveAppend(*other), 0);
  EXPECT_EQ(PairsOf(*list), (Pairs{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  EXPECT_TRUE(other->IsEmpty());
  TNqTwoStringList empty;
  EXPECT_EQ(list->MoveAppend(empty), 0);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(empty.MoveAppend(*list), 0);
  EXPECT_EQ(PairsOf(empty), (Pairs{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  EXPECT_TRUE(list->IsEmpty());
}

// Moving a list into itself answers -1 for both kinds of move, and the pairs stay as they were.
TEST(TwoStringList, MovingAListIntoItselfIsRefused) {
  const Pairs pairs{{"a", "1"}, {"b", "2"}};
  auto list = ListOf(pairs);
  EXPECT_EQ(list->MoveFrom(*list), -1);
  EXPECT_EQ(PairsOf(*list), pairs);
  EXPECT_EQ(list->MoveAppend(*list), -1);
  EXPECT_EQ(PairsOf(*list), pairs);
}

// Clone returns a new list that the caller owns. Changing the clone must leave the original
// untouched, which includes pairs with two empty texts.
TEST(TwoStringList, CloneCopiesEveryPairIntoANewList) {
  auto list = ListOf({{"a", "1"}, {"", ""}, {"c", "3"}});
  std::unique_ptr<TNqTwoStringList> clone(list->Clone());
  ASSERT_NE(clone.get(), list.get());
  EXPECT_EQ(PairsOf(*clone), PairsOf(*list));
  clone->Delete(0);
  clone->Add("d", "4");
  EXPECT_EQ(PairsOf(*list), (Pairs{{"a", "1"}, {"", ""}, {"c", "3"}}));

  TNqTwoStringList empty;
  std::unique_ptr<TNqTwoStringList> emptyClone(empty.Clone());
  ASSERT_NE(emptyClone.get(), &empty);
  EXPECT_TRUE(emptyClone->IsEmpty());
}

// Reserved answers 0 and leaves the pairs as they were.
TEST(TwoStringList, ReservedMemberChangesNothing) {
  auto list = ListOf({{"a", "1"}});
  EXPECT_EQ(list->Reserved(), 0);
  EXPECT_EQ(PairsOf(*list), (Pairs{{"a", "1"}}));
}

// Every delimiter ends a piece, so n delimiters give n+1 pieces, empty ones included, as ",,"
// gives three. The exception is empty text, which gives no pieces at all. The caller owns the
// returned list.
TEST(SplitToStringList, SplitsAtEveryDelimiter) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a,b", {"a", "b"}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {",", {"", ""}},
      {"", {}},
      {"abc", {"abc"}},
      {",,", {"", "", ""}},
      {" a , b ", {" a ", " b "}},
      {"one,two,three", {"one", "two", "three"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TStringList> pieces(SplitToStringList(c.text, u','));
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(StringsOf(*pieces), c.pieces) << c.text;
  }
}

// Unlike the separator of the pair list, this delimiter matches under the locale comparison.
TEST(SplitToStringList, DelimiterMatchesByLocale) {
  // The angstrom sign is canonically the same as A with ring above; case still tells a from A.
  std::unique_ptr<TStringList> pieces(SplitToStringList("x\xe2\x84\xaby\xc3\x85z", u'\u00c5'));
  EXPECT_EQ(StringsOf(*pieces), (std::vector<std::string>{"x", "y", "z"}));
  pieces.reset(SplitToStringList("aAa", u'A'));
  EXPECT_EQ(StringsOf(*pieces), (std::vector<std::string>{"a", "a"}));
}

class TwoStringListView : public GuiTest {};

// Values copied out of the form while it is open, because ShowDebugView frees the form once it
// closes.
struct ShownView {
  bool seen = false;
  UnicodeString name, caption;
  TComponent* owner = nullptr;
  int width = 0, height = 0;
  TFormPosition position = TFormPosition::Designed;
  bool memoFound = false;
  UnicodeString memoClass;
  float x = 0, y = 0, memoWidth = 0, memoHeight = 0;
  bool scrollBars = false, parentIsForm = false;
  TControlType controlType = TControlType::Styled;
  std::vector<std::string> lines;
};

// FindComponent looks the memo up by name, and dynamic_cast leaves memoFound false if the memo is
// missing or has another type. Closing the form ends the modal call.
ModalScript::Step Inspect(ShownView* shown) {
  return [shown](TCommonCustomForm* form) {
    shown->seen = true;
    shown->name = form->Name();
    shown->caption = form->Caption();
    shown->owner = form->Owner();
    shown->width = form->Width();
    shown->height = form->Height();
    shown->position = form->Position();
    if (auto* memo = dynamic_cast<TzkMemo*>(form->FindComponent("MemoInfo"))) {
      shown->memoFound = true;
      shown->memoClass = memo->ClassName();
      shown->parentIsForm = memo->Parent() == form;
      shown->x = memo->Position()->X();
      shown->y = memo->Position()->Y();
      shown->memoWidth = memo->Width();
      shown->memoHeight = memo->Height();
      shown->scrollBars = memo->ShowScrollBars();
      shown->controlType = memo->ControlType();
      shown->lines = StringsOf(*memo->Lines());
    }
    form->Close();
    return true;
  };
}

// The script lives in its own scope, so it is destroyed before the checks run.
TEST_F(TwoStringListView, ShowsEveryPairInAMemoAndFreesTheForm) {
  auto list = ListOf({{"key", "value"}, {"", "only second"}, {"only first", ""}, {" a ", " b "}});
  ShownView shown;
  int result = -1;
  {
    ModalScript script({Inspect(&shown)});
    result = list->ShowDebugView();
  }
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(shown.seen);
  EXPECT_EQ(shown.name, "_Form1_1");
  EXPECT_EQ(shown.caption, "TNqTwoStringList");
  EXPECT_EQ(shown.owner, Application);
  EXPECT_EQ(shown.width, 800);
  EXPECT_EQ(shown.height, 600);
  EXPECT_EQ(shown.position, TFormPosition::ScreenCenter);
  ASSERT_TRUE(shown.memoFound);
  EXPECT_EQ(shown.memoClass, "TzkMemo");
  EXPECT_TRUE(shown.parentIsForm);
  EXPECT_EQ(shown.x, 6);
  EXPECT_EQ(shown.y, 10);
  EXPECT_EQ(shown.memoWidth, 780);
  EXPECT_EQ(shown.memoHeight, 570);
  EXPECT_TRUE(shown.scrollBars);
  EXPECT_EQ(shown.controlType, TControlType::Platform);
  // Each line is the first text, " | ", then the second text, with the texts' own spaces kept, as
  // " a " and " b " give " a  |  b ".
  EXPECT_EQ(shown.lines,
            (std::vector<std::string>{"key | value", " | only second", "only first | ", " a  |  b "}));
  // No form instance is left, so the form was freed after closing.
  EXPECT_EQ(TCommonCustomForm::InstanceCount(), 0);
  EXPECT_EQ(list->Count(), 4) << "showing changes nothing";
}

TEST_F(TwoStringListView, AnEmptyListShowsAnEmptyMemo) {
  TNqTwoStringList list;
  ShownView shown;
  {
    ModalScript script({Inspect(&shown)});
    EXPECT_EQ(list.ShowDebugView(), 0);
  }
  ASSERT_TRUE(shown.memoFound);
  EXPECT_TRUE(shown.lines.empty());
}

// Two rounds check that each call builds and frees its own form.
TEST_F(TwoStringListView, CanBeShownAgainAfterItClosed) {
  TNqTwoStringList list("a", "b");
  for (int round = 0; round < 2; ++round) {
    ShownView shown;
    {
      ModalScript script({Inspect(&shown)});
      EXPECT_EQ(list.ShowDebugView(), 0);
    }
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"a | b"})) << round;
  }
}

}  // namespace
