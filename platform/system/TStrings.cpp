/*
 * Implements the list of text lines. TStrings builds Add, Put, Text, SetText, Assign and the file
 * I/O from the abstract Count, Get, Insert, Delete and Clear, and TStringList stores the lines in
 * a vector. Each TStringList edit calls Changed, which fires OnChange unless an update is open.
 * BeginUpdate and EndUpdate nest by counting, and the outermost EndUpdate calls Changed once.
 * Saving and loading pass through a memory stream, with byte-order marks written or detected
 * through TEncoding.
 */
#include "system/TStrings.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <string>

#include "system/Exception.h"
#include "system/TMemoryStream.h"

namespace {

[[noreturn]] void RaiseIndexError(int index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// The base Put is a Delete followed by an Insert inside one update, so a list that does not
// override it reports a single change.
void TStrings::Put(int index, const UnicodeString& text) {
  BeginUpdate();
  Delete(index);
  Insert(index, text);
  EndUpdate();
}

int TStrings::Add(const UnicodeString& text) {
  const int index = Count();
  Insert(index, text);
  return index;
}

int TStrings::IndexOf(const UnicodeString& text) const {
  for (int i = 0; i < Count(); ++i) {
    const UnicodeString line = Get(i);
    UErrorCode status = U_ZERO_ERROR;
    // Whole lines are compared with ICU's default case folding. A comparison whose status reports
    // failure counts as no match.
    if (u_strCaseCompare(line.c_str(), line.Length(), text.c_str(), text.Length(), U_FOLD_CASE_DEFAULT,
                         &status) == 0 &&
        U_SUCCESS(status)) {
      return i;
    }
  }
  return -1;
}

UnicodeString TStrings::Text() const {
  std::u16string text;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    text += Get(i).View();
    // With TrailingLineBreak every line gets LineBreak, so ["a","b"] gives "a\r\nb\r\n"; without
    // it the result is "a\r\nb". An empty list gives empty text either way.
    if (i + 1 < count || TrailingLineBreak) text += LineBreak.View();
  }
  return UnicodeString(std::move(text));
}

void TStrings::SetText(const UnicodeString& text) {
  BeginUpdate();
  Clear();
  const std::u16string_view v = text.View();
  size_t start = 0;
  size_t i = 0;
  while (i < v.size()) {
    // Each break ends a line, so "a\r\n\r\nb" gives "a", "" and "b"; CR LF counts as one break.
    if (v[i] == u'\r' || v[i] == u'\n') {
      Add(UnicodeString(v.substr(start, i - start)));
      if (v[i] == u'\r' && i + 1 < v.size() && v[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // Text after the last break becomes a line, but a trailing break adds no empty line: "a\n" gives
  // just "a".
  if (start < v.size()) Add(UnicodeString(v.substr(start)));
  EndUpdate();
}

void TStrings::Assign(const TStrings* source) {
  // Assigning a list to itself would clear the source before copying it, so that case returns at
  // once.
  if (source == this) return;
  BeginUpdate();
  Clear();
  AddStrings(source);
  EndUpdate();
}

void TStrings::AddStrings(const TStrings* source) {
  BeginUpdate();
  // Counted first, so that adding a list to itself doubles it once.
  const int count = source->Count();
  for (int i = 0; i < count; ++i) Add(source->Get(i));
  EndUpdate();
}

void TStrings::BeginUpdate() {
  ++updateCount_;
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored instead of driving the count negative.
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TStrings::SaveToStream(TStream* stream, TEncoding* encoding) const {
  if (encoding == nullptr) encoding = TEncoding::Default;
  if (WriteBOM) {
    const std::vector<uint8_t> preamble = encoding->GetPreamble();
    // An encoding with no preamble writes nothing here, even with WriteBOM set.
    if (!preamble.empty()) stream->WriteBuffer(preamble.data(), static_cast<int64_t>(preamble.size()));
  }
  const std::vector<uint8_t> bytes = encoding->GetBytes(Text());
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TStrings::SaveToFile(const UnicodeString& fileName, TEncoding* encoding) const {
  // The whole text is encoded in memory first and then handed to the file in one call.
  TMemoryStream content;
  SaveToStream(&content, encoding);
  content.SaveToFile(fileName);
}

void TStrings::LoadFromStream(TStream* stream, TEncoding* encoding) {
  // Only the bytes from the current position on are read; a position at or past the end reads
  // nothing.
  const int64_t size = stream->Size() - stream->Position();
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  TEncoding* detected = nullptr;
  // A detected mark overrides the given encoding. Without one, skip is 0 and the given encoding,
  // or Default, is used.
  int skip = TEncoding::GetBufferEncoding(bytes, detected);
  if (skip == 0) detected = encoding != nullptr ? encoding : TEncoding::Default;
  SetText(detected->GetString(bytes.data() + skip, bytes.size() - static_cast<size_t>(skip)));
}

void TStrings::LoadFromFile(const UnicodeString& fileName, TEncoding* encoding) {
  TMemoryStream content;
  content.LoadFromFile(fileName);
  LoadFromStream(&content, encoding);
}

UnicodeString TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  return lines_[static_cast<size_t>(index)];
}

void TStringList::Put(int index, const UnicodeString& text) {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  lines_[static_cast<size_t>(index)] = text;
  Changed();
}

void TStringList::Insert(int index, const UnicodeString& text) {
  // Insert accepts index == Count, which appends; Get, Put and Delete reject it.
  if (index < 0 || index > Count()) RaiseIndexError(index);
  lines_.insert(lines_.begin() + index, text);
  Changed();
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  lines_.erase(lines_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list changes nothing, so no change is reported.
  if (lines_.empty()) return;
  lines_.clear();
  Changed();
}

void TStringList::Changed() {
  // Inside an update the notice is held back; EndUpdate calls Changed again once the count reaches
  // zero.
  if (!Updating() && OnChange) OnChange(this);
}
