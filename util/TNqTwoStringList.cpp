/*
 * Keeps an ordered list of text pairs, each a heap-allocated TTwoStringEntry stored as an item of
 * the owned TLinkedList, and frees those entries itself in Delete, Clear and the destructor. Lines
 * from a TStrings become pairs through FillFromLines and AddSplit. Positions are 0-based, searches
 * and both sorts compare with AnsiCompareStr, and the two moves take over the other list's nodes
 * rather than copying texts. Free functions at the end build such a list on the heap and split one
 * text into a TStringList.
 */
#include "util/TNqTwoStringList.h"

#include <memory>

#include "fmx/TApplication.h"
#include "fmx/TForm.h"
#include "pack/tzkmemo_class.h"
#include "system/Exception.h"
#include "system/StrCompare.h"
#include "system/SysUtils.h"
#include "system/TStrings.h"

namespace {

// This runs while the delegating constructor's argument is evaluated, so a null separator throws
// before any linked list is allocated.
const WideChar& CheckedSeparator(const WideChar* Separator) {
  if (Separator == nullptr) throw EArgumentException("The separator of a pair list is nil");
  return *Separator;
}

}  // namespace

TNqTwoStringList::TNqTwoStringList() : List(new TLinkedList()) {}

TNqTwoStringList::TNqTwoStringList(UnicodeString First, UnicodeString Second) : TNqTwoStringList() {
  Add(First, Second);
}

TNqTwoStringList::TNqTwoStringList(const TStrings* Lines, WideChar Separator) : TNqTwoStringList() {
  FillFromLines(Lines, Separator);
}

TNqTwoStringList::TNqTwoStringList(const TStrings* Lines, const WideChar* Separator)
    : TNqTwoStringList(Lines, CheckedSeparator(Separator)) {}

TNqTwoStringList::~TNqTwoStringList() {
  ReleaseEntries();
  delete List;
}

TTwoStringEntry* TNqTwoStringList::Entry(int Index) const {
  return static_cast<TTwoStringEntry*>(List->ItemByPos(Index));
}

void TNqTwoStringList::ReleaseEntries() {
  for (TLinkedListNode* node = List->First; node != nullptr; node = node->Next) {
    // Each item is deleted as a TTwoStringEntry and its slot set to null, so no node keeps a freed
    // pointer until the nodes themselves are cleared.
    delete static_cast<TTwoStringEntry*>(node->Item);
    node->Item = nullptr;
  }
}

void TNqTwoStringList::AddSplit(const UnicodeString& Line, WideChar Separator) {
  // Example with '=': "a=b=c" gives "a" and "b=c", and "a=" gives "a" and "".
  const std::u16string_view line = Line.View();
  const std::size_t at = line.find(Separator);
  if (at == std::u16string_view::npos) {
    Add(Line, UnicodeString());
  } else {
    Add(UnicodeString(line.substr(0, at)), UnicodeString(line.substr(at + 1)));
  }
}

void TNqTwoStringList::FillFromLines(const TStrings* Lines, WideChar Separator) {
  if (Lines == nullptr) return;
  const int lineCount = Lines->Count();
  for (int i = 0; i < lineCount; ++i) AddSplit(Lines->Get(i), Separator);
}

int TNqTwoStringList::Add(UnicodeString First, UnicodeString Second) {
  // The unique_ptr keeps the entry until List->Add has returned, so an exception inside Add frees
  // it; release then leaves it to the list.
  auto entry = std::make_unique<TTwoStringEntry>(TTwoStringEntry{First, Second});
  List->Add(entry.get());
  entry.release();
  return 0;
}

int TNqTwoStringList::AddNumbered(int ACount) {
  for (int i = 0; i < ACount; ++i) {
    // Both texts of each pair are the decimal index, "0" up to ACount-1; a zero or negative count
    // adds nothing.
    const UnicodeString number = Format("%i", {i});
    Add(number, number);
  }
  return 0;
}

int TNqTwoStringList::Insert(int Index, UnicodeString First, UnicodeString Second) {
  // Only an existing position 0..Count-1 is accepted, so Insert cannot append; when List->Insert
  // returns nonzero the unique_ptr frees the entry.
  if (Index < 0 || Index >= List->GetCount()) return -1;
  auto entry = std::make_unique<TTwoStringEntry>(TTwoStringEntry{First, Second});
  if (List->Insert(Index, entry.get()) != 0) return -1;
  entry.release();
  return 0;
}

int TNqTwoStringList::Delete(int Index) {
  if (Index < 0 || Index >= List->GetCount()) return -1;
  // The entry pointer is read before its node goes, and freed only once the removal succeeded.
  TTwoStringEntry* entry = Entry(Index);
  if (List->Delete(Index) != 0) return -1;
  delete entry;
  return 0;
}

int TNqTwoStringList::Exchange(int Index1, int Index2) {
  return List->Exchange(Index1, Index2);
}

int TNqTwoStringList::Clear() {
  ReleaseEntries();
  List->Clear();
  return 0;
}

int TNqTwoStringList::Count() const {
  return List->GetCount();
}

bool TNqTwoStringList::IsEmpty() const {
  return List->IsEmpty();
}

UnicodeString TNqTwoStringList::GetFirst(int Index) const {
  const TTwoStringEntry* entry = Entry(Index);
  return entry != nullptr ? entry->First : UnicodeString();
}

UnicodeString TNqTwoStringList::GetSecond(int Index) const {
  const TTwoStringEntry* entry = Entry(Index);
  return entry != nullptr ? entry->Second : UnicodeString();
}

UnicodeString TNqTwoStringList::GetString(int Which, int Index) const {
  return Which == 1 ? GetSecond(Index) : GetFirst(Index);
}

int TNqTwoStringList::IndexOfText(bool InSecond, const UnicodeString& Text) const {
  int index = 0;
  // index moves with node, so the result is the 0-based position of the first pair whose chosen
  // text compares equal, case included, or -1.
  for (TLinkedListNode* node = List->First; node != nullptr; node = node->Next, ++index) {
    const auto* entry = static_cast<const TTwoStringEntry*>(node->Item);
    if (AnsiCompareStr(InSecond ? entry->Second : entry->First, Text) == 0) return index;
  }
  return -1;
}

int TNqTwoStringList::IndexOfFirst(UnicodeString Text) const {
  return IndexOfText(false, Text);
}

int TNqTwoStringList::IndexOfSecond(UnicodeString Text) const {
  return IndexOfText(true, Text);
}

int TNqTwoStringList::IndexOf(int Which, UnicodeString Text) const {
  return IndexOfText(Which == 1, Text);
}

int TNqTwoStringList::SortBy(bool BySecond) {
  const int count = Count();
  if (count < 2) return 0;
  // Entries are looked up by index on every comparison because Exchange moves pairs while the
  // loops run.
  auto key = [this, BySecond](int index) -> const UnicodeString& {
    const TTwoStringEntry* entry = Entry(index);
    return BySecond ? entry->Second : entry->First;
  };
  // An exchange sort: after pass i, position i holds the smallest remaining key, e.g. "c","a","b"
  // becomes "a","c","b" and then "a","b","c". Equal keys can change order: pairs (x,1),(x,2),(a,3)
  // sorted by first become (a,3),(x,2),(x,1).
  for (int i = 0; i < count - 1; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (AnsiCompareStr(key(i), key(j)) > 0) List->Exchange(i, j);
    }
  }
  return 0;
}

int TNqTwoStringList::SortByFirst() {
  return SortBy(false);
}

int TNqTwoStringList::SortBySecond() {
  return SortBy(true);
}

int TNqTwoStringList::MoveFrom(TNqTwoStringList& Other) {
  // Taking over its own pairs would free them first and then adopt the freed entries.
  if (&Other == this) return -1;
  // This list's entries are freed before Other's nodes are taken over.
  Clear();
  return List->MoveFrom(Other.List);
}

int TNqTwoStringList::MoveAppend(TNqTwoStringList& Other) {
  if (&Other == this) return -1;
  return List->MoveAppend(Other.List);
}

TNqTwoStringList* TNqTwoStringList::Clone() const {
  // The copy owns fresh entries with copied texts and the caller owns the copy; if an Add throws,
  // the unique_ptr frees the half-built list.
  auto clone = std::make_unique<TNqTwoStringList>();
  for (TLinkedListNode* node = List->First; node != nullptr; node = node->Next) {
    const auto* entry = static_cast<const TTwoStringEntry*>(node->Item);
    clone->Add(entry->First, entry->Second);
  }
  return clone.release();
}

int TNqTwoStringList::ShowDebugView() {
  std::unique_ptr<TForm> form(TForm::CreateNew(Application));
  form->SetName("_Form1_1");
  form->SetCaption("TNqTwoStringList");
  form->SetWidth(800);
  form->SetHeight(600);
  form->SetPosition(TFormPosition::ScreenCenter);

  TzkMemo* memo = new TzkMemo(form.get());
  memo->SetParent(form.get());
  memo->SetName("MemoInfo");
  memo->Position()->SetX(6);
  memo->Position()->SetY(10);
  // With the form at 800 by 600, the memo placed at 6, 10 comes out 780 wide and 570 high (600 -
  // 20 - 10).
  memo->SetWidth(form->Width() - 20);
  memo->SetHeight(form->Height() - 20 - memo->Position()->Y());
  memo->SetShowScrollBars(true);
  memo->SetControlType(TControlType::Platform);

  TStrings* lines = memo->Lines();
  // One line per pair, its two texts joined by " | ", with repaints held back until EndUpdate.
  lines->BeginUpdate();
  lines->Clear();
  for (TLinkedListNode* node = List->First; node != nullptr; node = node->Next) {
    const auto* entry = static_cast<const TTwoStringEntry*>(node->Item);
    lines->Add(entry->First + " | " + entry->Second);
  }
  lines->EndUpdate();

  form->ShowModal();
  return 0;
}

int TNqTwoStringList::Reserved() const {
  return 0;
}

TNqTwoStringList* MakeTwoStringList(const TStrings* Lines, WideChar Separator) {
  return new TNqTwoStringList(Lines, Separator);
}

TNqTwoStringList* MakeTwoStringList(const TStrings* Lines, const WideChar* Separator) {
  return new TNqTwoStringList(Lines, Separator);
}

TStringList* SplitToStringList(UnicodeString Text, WideChar Delimiter) {
  auto pieces = std::make_unique<TStringList>();
  const UnicodeString delimiter(Delimiter);
  const std::u16string_view text = Text.View();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character also counts as the delimiter when AnsiCompareStr ranks it equal. With ',' "a,,b"
    // gives "a", "", "b", and "a," gives "a" and "", since the text after the last delimiter is
    // always added.
    const bool isDelimiter = text[i] == Delimiter || AnsiCompareStr(UnicodeString(text[i]), delimiter) == 0;
    if (!isDelimiter) continue;
    pieces->Add(UnicodeString(text.substr(start, i - start)));
    start = i + 1;
  }
  if (!text.empty()) pieces->Add(UnicodeString(text.substr(start)));
  return pieces.release();
}
