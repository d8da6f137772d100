#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/TLinkedList.h"

// Items are pointers into one array of letters, so a list reads as a word ("abc") and '.' stands for a
// null item.
namespace listtest {

inline char gLetters[26];

inline void* ItemOf(char c) {
  return c == '.' ? nullptr : &gLetters[c - 'a'];
}

inline char LetterOf(const void* item) {
  return item == nullptr ? '.' : static_cast<char>('a' + (static_cast<const char*>(item) - gLetters));
}

// The items along Next from First, without the cursor.
inline std::string Items(const TLinkedList& list) {
  std::string s;
  for (TLinkedListNode* n = list.First; n != nullptr; n = n->Next) s += LetterOf(n->Item);
  return s;
}

// A list holding the letters of word, its cursor placed at index cursor (found from First).
inline void Fill(TLinkedList& list, const std::string& word, int cursor) {
  for (char c : word) list.Add(ItemOf(c));
  if (list.Count > 0) {
    TLinkedListNode* n = list.First;
    for (int i = 0; i < cursor; ++i) n = n->Next;
    list.Cursor->Index = cursor;
    list.Cursor->Node = n;
  }
}

// Every structural invariant: counts both ways, end links, and the cursor on the node at its index.
inline testing::AssertionResult Consistent(const TLinkedList& list) {
  int forward = 0;
  TLinkedListNode* prev = nullptr;
  for (TLinkedListNode* n = list.First; n != nullptr; n = n->Next) {
    if (n->Prev != prev) return testing::AssertionFailure() << "Prev of node " << forward << " is wrong";
    prev = n;
    if (++forward > list.Count + 1) return testing::AssertionFailure() << "Next chain longer than Count";
  }
  if (prev != list.Last) return testing::AssertionFailure() << "Last is not the end of the Next chain";
  int backward = 0;
  for (TLinkedListNode* n = list.Last; n != nullptr; n = n->Prev) {
    if (++backward > list.Count + 1) return testing::AssertionFailure() << "Prev chain longer than Count";
  }
  if (forward != list.Count || backward != list.Count) {
    return testing::AssertionFailure()
           << "Count " << list.Count << ", forward " << forward << ", backward " << backward;
  }
  if (list.Cursor == nullptr) return testing::AssertionFailure() << "cursor record missing";
  if (list.Count == 0) {
    if (list.First != nullptr || list.Last != nullptr || list.Cursor->Index != -1 ||
        list.Cursor->Node != nullptr) {
      return testing::AssertionFailure() << "empty list with ends or cursor {" << list.Cursor->Index << "}";
    }
    return testing::AssertionSuccess();
  }
  if (list.Cursor->Index < 0 || list.Cursor->Index >= list.Count) {
    return testing::AssertionFailure()
           << "cursor index " << list.Cursor->Index << " outside 0.." << list.Count - 1;
  }
  TLinkedListNode* n = list.First;
  for (int i = 0; i < list.Cursor->Index; ++i) n = n->Next;
  if (n != list.Cursor->Node) {
    return testing::AssertionFailure() << "cursor node is not the node at index " << list.Cursor->Index;
  }
  return testing::AssertionSuccess();
}

}  // namespace listtest
