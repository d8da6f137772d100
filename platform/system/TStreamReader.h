#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "system/TEncoding.h"
#include "system/TStream.h"
#include "system/UnicodeString.h"

// Reads text from a stream line by line, decoding one buffer at a time. With detectBOM a UTF-8 or UTF-16
// byte-order mark chooses the encoding; the encoding's own mark is skipped in any case. Lines end at
// CR LF, LF or CR. A reader made on a path owns its file stream; one made on a stream does not.
class TStreamReader {
 public:
  explicit TStreamReader(TStream* stream, TEncoding* encoding = TEncoding::UTF8, bool detectBOM = false,
                         int bufferSize = 4096);
  TStreamReader(TStream* stream, bool detectBOM);
  explicit TStreamReader(const UnicodeString& fileName, TEncoding* encoding = TEncoding::UTF8,
                         bool detectBOM = false, int bufferSize = 4096);
  TStreamReader(const UnicodeString& fileName, bool detectBOM);
  TStreamReader(const TStreamReader&) = delete;
  TStreamReader& operator=(const TStreamReader&) = delete;
  ~TStreamReader();

  // The next line without its line break; an empty text at the end.
  UnicodeString ReadLine();
  // The rest of the text, line breaks included.
  UnicodeString ReadToEnd();
  bool EndOfStream();
  // The encoding in use; after a detected byte-order mark, the one it names.
  TEncoding* CurrentEncoding() const { return encoding_; }
  void Close();

 private:
  // Reads and decodes one more buffer; false once the stream is exhausted and everything is decoded.
  bool Fill();

  std::unique_ptr<TStream> owned_;
  TStream* stream_;
  TEncoding* encoding_;
  bool detectBOM_;
  size_t bufferSize_;
  bool started_ = false;
  bool exhausted_ = false;
  std::vector<uint8_t> bytes_;
  std::u16string chars_;
  size_t next_ = 0;
};
