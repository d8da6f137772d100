/*
 * Keeps heap-allocated entries as untyped items in a TLinkedList. Add and Insert build each entry
 * in a unique_ptr and release it only after the linked list has accepted the pointer. Delete,
 * Clear and the destructor free entries. Index access goes through the linked list's ItemByPos,
 * while Sort and IndexOf compare texts with AnsiCompareStr. MoveFrom and MoveAppend hand the other
 * list's nodes to this one's linked list.
 */
#include "util/TInstallItemList.h"

#include <memory>

#include "system/StrCompare.h"

TInstallItemList::TInstallItemList() : List(new TLinkedList()) {}

TInstallItemList::TInstallItemList(const UnicodeString& text, bool value, void* object) : TInstallItemList() {
  Add(text, value, object);
}

TInstallItemList::~TInstallItemList() {
  Clear();
  delete List;
}

TInstallItemEntry* TInstallItemList::Entry(int32_t index) const {
  return static_cast<TInstallItemEntry*>(List->ItemByPos(index));
}

void TInstallItemList::ReleaseEntries() {
  for (TLinkedListNode* node = List->First; node != nullptr; node = node->Next) {
    delete static_cast<TInstallItemEntry*>(node->Item);
    node->Item = nullptr;
  }
}

int TInstallItemList::Add(const UnicodeString& text, bool value, void* object) {
  auto entry = std::make_unique<TInstallItemEntry>(TInstallItemEntry{text, value, object});
  // If List->Add throws, the unique_ptr still frees the entry. Ownership passes to the list only
  // after the call has returned.
  List->Add(entry.get());
  entry.release();
  return 0;
}

int TInstallItemList::Insert(int32_t index, const UnicodeString& text, bool value, void* object) {
  // Only an existing position is accepted, so Insert cannot append: index == Count is refused with
  // -1, and Add serves that case.
  if (index < 0 || index >= List->GetCount()) return -1;
  auto entry = std::make_unique<TInstallItemEntry>(TInstallItemEntry{text, value, object});
  if (List->Insert(index, entry.get()) != 0) return -1;
  entry.release();
  return 0;
}

int TInstallItemList::Delete(int32_t index) {
  TInstallItemEntry* entry = Entry(index);
  if (entry == nullptr) return -1;
  // The entry is freed only after its node is gone, so a failed Delete leaves the list unchanged.
  if (List->Delete(index) != 0) return -1;
  delete entry;
  return 0;
}

int TInstallItemList::Exchange(int32_t a, int32_t b) {
  return List->Exchange(a, b);
}

int TInstallItemList::Clear() {
  // Entries are freed and their node items set to null before the linked list drops its nodes.
  ReleaseEntries();
  List->Clear();
  return 0;
}

int32_t TInstallItemList::Count() const {
  return List->GetCount();
}

bool TInstallItemList::IsEmpty() const {
  return List->IsEmpty();
}

UnicodeString TInstallItemList::GetText(int32_t index) const {
  TInstallItemEntry* entry = Entry(index);
  return entry != nullptr ? entry->Text : UnicodeString();
}

bool TInstallItemList::GetValue(int32_t index) const {
  TInstallItemEntry* entry = Entry(index);
  return entry != nullptr && entry->Value;
}

void* TInstallItemList::GetObject(int32_t index) const {
  TInstallItemEntry* entry = Entry(index);
  return entry != nullptr ? entry->Object : nullptr;
}

// Exchange sort in O(n^2) comparisons, each reaching entries through ItemByPos, and not stable.
// Example: b, a, c swaps positions 0 and 1 at i = 0, giving a, b, c.
int TInstallItemList::Sort() {
  const int32_t count = Count();
  if (count < 2) return 0;
  for (int32_t i = 0; i < count - 1; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      if (AnsiCompareStr(GetText(i), GetText(j)) > 0) Exchange(i, j);
    }
  }
  return 0;
}

int32_t TInstallItemList::IndexOf(const UnicodeString& text) const {
  const int32_t count = Count();
  for (int32_t i = 0; i < count; ++i) {
    // The comparison is case-sensitive, and the first matching position wins.
    if (AnsiCompareStr(GetText(i), text) == 0) return i;
  }
  return -1;
}

int TInstallItemList::MoveFrom(TInstallItemList* other) {
  if (other == nullptr || other == this) return -1;
  // This list's own entries are freed first, so afterwards it holds only what the linked list
  // moves over.
  Clear();
  return List->MoveFrom(other->List);
}

int TInstallItemList::MoveAppend(TInstallItemList* other) {
  if (other == nullptr || other == this) return -1;
  return List->MoveAppend(other->List);
}

// Copies texts and flags, while the Object pointers are shared and stay unowned. The caller owns
// and must delete the returned list.
TInstallItemList* TInstallItemList::Clone() const {
  auto clone = std::make_unique<TInstallItemList>();
  for (TLinkedListNode* node = List->First; node != nullptr; node = node->Next) {
    const auto* entry = static_cast<const TInstallItemEntry*>(node->Item);
    clone->Add(entry->Text, entry->Value, entry->Object);
  }
  return clone.release();
}
