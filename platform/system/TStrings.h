#pragma once

#include <functional>
#include <vector>

#include "system/TEncoding.h"
#include "system/TStream.h"
#include "system/UnicodeString.h"

// The run-time library's list of text lines. Positions are zero-based; an index outside the list raises
// EStringListError. The defaults are the run-time library's: a byte-order mark is written,
// lines end in CR LF, and the last line ends in one too.
class TStrings {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  virtual UnicodeString Get(int index) const = 0;
  virtual void Put(int index, const UnicodeString& text);
  virtual void Insert(int index, const UnicodeString& text) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  // Returns the new line's index.
  virtual int Add(const UnicodeString& text);
  UnicodeString operator[](int index) const { return Get(index); }
  // The first line equal to text without regard to case, or -1.
  virtual int IndexOf(const UnicodeString& text) const;

  // The lines, each followed by LineBreak (the last one only with TrailingLineBreak).
  UnicodeString Text() const;
  // Replaces the lines by those of text, split at CR LF, LF and CR.
  void SetText(const UnicodeString& text);

  void Assign(const TStrings* source);
  void AddStrings(const TStrings* source);

  // Several changes announced as one.
  void BeginUpdate();
  void EndUpdate();

  // Without an encoding the text is written in the ANSI code page (which has no byte-order mark).
  void SaveToStream(TStream* stream, TEncoding* encoding = nullptr) const;
  void SaveToFile(const UnicodeString& fileName, TEncoding* encoding = nullptr) const;
  // Reads from the stream's position to its end. A UTF-8 or UTF-16 byte-order mark chooses the encoding
  // and is skipped; without one the text is read as encoding, or ANSI when none is given.
  void LoadFromStream(TStream* stream, TEncoding* encoding = nullptr);
  void LoadFromFile(const UnicodeString& fileName, TEncoding* encoding = nullptr);

  bool WriteBOM = true;
  bool TrailingLineBreak = true;
  UnicodeString LineBreak = "\r\n";

 protected:
  // Called after every change made outside BeginUpdate / EndUpdate, and once by the last EndUpdate.
  virtual void Changed() {}
  bool Updating() const { return updateCount_ > 0; }

 private:
  int updateCount_ = 0;
};

class TStringList : public TStrings {
 public:
  TStringList() = default;

  int Count() const override { return static_cast<int>(lines_.size()); }
  UnicodeString Get(int index) const override;
  void Put(int index, const UnicodeString& text) override;
  void Insert(int index, const UnicodeString& text) override;
  void Delete(int index) override;
  void Clear() override;

  // Lets a view mirror the lines (a memo's Lines).
  std::function<void(TStrings* sender)> OnChange;

 protected:
  void Changed() override;

 private:
  std::vector<UnicodeString> lines_;
};
