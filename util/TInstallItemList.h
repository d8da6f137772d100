#pragma once

#include <cstdint>

#include "system/UnicodeString.h"
#include "util/TLinkedList.h"

struct TInstallItemEntry {
  UnicodeString Text;
  bool Value;
  void* Object;
};

// An ordered list of (text, flag, object) entries over TLinkedList. The list owns the entries and their
// texts, never the objects. Indexes are the linked list's positions.
class TInstallItemList {
 public:
  TInstallItemList();
  TInstallItemList(const UnicodeString& text, bool value, void* object);
  ~TInstallItemList();
  TInstallItemList(const TInstallItemList&) = delete;
  TInstallItemList& operator=(const TInstallItemList&) = delete;

  int Add(const UnicodeString& text, bool value, void* object);
  int Insert(int32_t index, const UnicodeString& text, bool value, void* object);
  int Delete(int32_t index);
  int Exchange(int32_t a, int32_t b);
  int Clear();
  int32_t Count() const;
  bool IsEmpty() const;
  // Outside 0..Count-1 these give an empty text, false and null.
  UnicodeString GetText(int32_t index) const;
  bool GetValue(int32_t index) const;
  void* GetObject(int32_t index) const;
  int Sort();
  int32_t IndexOf(const UnicodeString& text) const;
  // Given the list itself (or no list), these refuse with -1 and change nothing.
  int MoveFrom(TInstallItemList* other);
  int MoveAppend(TInstallItemList* other);
  TInstallItemList* Clone() const;

  TLinkedList* List;

 private:
  TInstallItemEntry* Entry(int32_t index) const;
  void ReleaseEntries();
};
