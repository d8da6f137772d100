// TStreamReader and the TEncoding objects: a reader that decodes a buffer at a time gives the same lines
// as decoding the whole text at once, whatever the buffer size, and the encodings give text back as it
// was written.
//
// Input: one byte choosing the encoding (low three bits) and byte-order-mark detection (bit 3), one byte
// for the buffer size, then the bytes to read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "system/TEncoding.h"
#include "system/TMemoryStream.h"
#include "system/TStreamReader.h"
#include "system/TStrings.h"

namespace {

TEncoding* EncodingOf(uint8_t choice) {
  TEncoding* const all[] = {TEncoding::UTF8, TEncoding::Unicode, TEncoding::BigEndianUnicode, TEncoding::ANSI,
                            TEncoding::ASCII};
  return all[(choice & 7) % 5];
}

std::unique_ptr<TMemoryStream> StreamOf(const std::vector<uint8_t>& bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream->SetPosition(0);
  return stream;
}

// The lines of a text split at CR LF, LF or CR, with no empty line after a final break.
std::vector<UnicodeString> LinesOf(const UnicodeString& text) {
  TStringList lines;
  lines.SetText(text);
  std::vector<UnicodeString> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines.Get(i));
  return out;
}

void CheckEncoding(TEncoding* encoding, const std::vector<uint8_t>& bytes) {
  const UnicodeString text = encoding->GetString(bytes);
  const std::vector<uint8_t> written = encoding->GetBytes(text);
  if (encoding->CodePage() == 65001 || encoding->CodePage() == 1200 || encoding->CodePage() == 1201) {
    if (encoding->GetString(written) != text) Finding("decoded text does not survive encoding");
    return;
  }
  // A single-byte page: one byte per character, and every byte the page defines comes back as it was.
  if (written.size() != bytes.size()) Finding("a single-byte page changes the length");
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (text.View()[i] != 0xFFFD && written[i] != bytes[i]) Finding("a defined byte does not come back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  TEncoding* const encoding = EncodingOf(data[0]);
  const bool detectBOM = (data[0] & 8) != 0;
  const int bufferSize = data[1] * 8;
  const std::vector<uint8_t> bytes(data + 2, data + size);

  CheckEncoding(encoding, bytes);

  TEncoding* expected = detectBOM ? nullptr : encoding;
  const int skip = TEncoding::GetBufferEncoding(bytes, expected);
  if (skip == 0) expected = encoding;
  const UnicodeString whole =
      expected->GetString(bytes.data() + skip, bytes.size() - static_cast<size_t>(skip));

  auto stream = StreamOf(bytes);
  TStreamReader reader(stream.get(), encoding, detectBOM, bufferSize);
  std::vector<UnicodeString> lines;
  while (!reader.EndOfStream()) lines.push_back(reader.ReadLine());
  if (reader.CurrentEncoding() != expected && !bytes.empty()) Finding("the reader chose another encoding");
  if (lines != LinesOf(whole)) Finding("reading line by line gives other lines than the whole text");
  if (!reader.ReadLine().IsEmpty()) Finding("a line after the end");

  auto again = StreamOf(bytes);
  TStreamReader rest(again.get(), encoding, detectBOM, bufferSize);
  if (!bytes.empty()) rest.ReadLine();
  const UnicodeString tail = rest.ReadToEnd();
  if (tail.Length() > whole.Length() || !whole.View().ends_with(tail.View()))
    Finding("the rest after the first line is not the end of the text");
  return 0;
}
