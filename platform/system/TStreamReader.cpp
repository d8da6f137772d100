/*
 * Turns a byte stream into lines. Fill reads one buffer into bytes_, decodes the complete
 * characters into chars_, and keeps the bytes of a split character for the next read. ReadLine,
 * ReadToEnd and EndOfStream consume chars_ from next_ and call Fill when it runs out. The first
 * Fill also settles the encoding from a byte-order mark. Once the stream yields nothing,
 * exhausted_ stays set and any leftover bytes are decoded as they are.
 */
#include "system/TStreamReader.h"

#include <algorithm>

#include "system/TFileStream.h"

namespace {

// The reader never reads in smaller pieces than this.
constexpr int kMinimumBuffer = 128;

}  // namespace

// A null encoding means UTF-8, and a buffer size below 128 is raised to 128, so 16 becomes 128.
TStreamReader::TStreamReader(TStream* stream, TEncoding* encoding, bool detectBOM, int bufferSize)
    : stream_(stream),
      encoding_(encoding != nullptr ? encoding : TEncoding::UTF8),
      detectBOM_(detectBOM),
      bufferSize_(static_cast<size_t>(std::max(bufferSize, kMinimumBuffer))) {}

TStreamReader::TStreamReader(TStream* stream, bool detectBOM)
    : TStreamReader(stream, TEncoding::UTF8, detectBOM) {}

TStreamReader::TStreamReader(const UnicodeString& fileName, TEncoding* encoding, bool detectBOM,
                             int bufferSize)
    : TStreamReader(static_cast<TStream*>(nullptr), encoding, detectBOM, bufferSize) {
  // The delegated constructor left stream_ null. The file stream is made and owned here, so it is
  // destroyed with the reader or by Close.
  owned_ = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
  stream_ = owned_.get();
}

TStreamReader::TStreamReader(const UnicodeString& fileName, bool detectBOM)
    : TStreamReader(fileName, TEncoding::UTF8, detectBOM) {}

TStreamReader::~TStreamReader() = default;

void TStreamReader::Close() {
  owned_.reset();
  stream_ = nullptr;
  // After Close, every Fill returns false, so the reader only hands out text that was already
  // decoded.
  exhausted_ = true;
  bytes_.clear();
}

bool TStreamReader::Fill() {
  if (exhausted_) return false;
  // Drop what was already handed out before the buffer grows.
  if (next_ > 0 && next_ * 2 >= chars_.size()) {
    // Compacting only after at least half the text is consumed keeps the erase cost in line with
    // what was read. With 100 characters and next_ at 60, the first 60 are dropped.
    chars_.erase(0, next_);
    next_ = 0;
  }
  const size_t old = bytes_.size();
  bytes_.resize(old + bufferSize_);
  // Bytes are appended after any incomplete tail left by the previous Fill. The vector is then
  // shrunk to what was actually read, and a negative result counts as nothing.
  const int64_t n = stream_->Read(bytes_.data() + old, static_cast<int64_t>(bufferSize_));
  bytes_.resize(old + static_cast<size_t>(std::max<int64_t>(n, 0)));
  // At the end of the stream the leftover bytes are decoded whole, and true is returned once more
  // so callers pick up that text.
  if (n <= 0) {
    exhausted_ = true;
    if (bytes_.empty()) return false;
    chars_ += encoding_->GetString(bytes_).View();  // an incomplete tail becomes U+FFFD
    bytes_.clear();
    return true;
  }
  size_t skip = 0;
  if (!started_) {
    started_ = true;
    // With detectBOM, the null lets GetBufferEncoding report whichever mark it finds; without it,
    // the encoding in use is passed. A non-zero result is the mark's length, which is skipped.
    TEncoding* detected = detectBOM_ ? nullptr : encoding_;
    skip = static_cast<size_t>(TEncoding::GetBufferEncoding(bytes_, detected));
    if (skip > 0) encoding_ = detected;
  }
  // Only whole characters are decoded. A character split across reads stays in bytes_, and the
  // mark's bytes are erased along with the decoded ones.
  const size_t complete = skip + encoding_->CompleteLength(bytes_.data() + skip, bytes_.size() - skip);
  chars_ += encoding_->GetString(bytes_.data() + skip, complete - skip).View();
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(complete));
  return true;
}

UnicodeString TStreamReader::ReadLine() {
  // scanned records how far chars_ has been searched, so a refill does not rescan. Across Fill it
  // is kept as an offset from next_, because Fill may erase the consumed front and shift the text.
  size_t scanned = next_;
  while (true) {
    size_t end = scanned;
    while (end < chars_.size() && chars_[end] != u'\r' && chars_[end] != u'\n') ++end;
    if (end < chars_.size()) {
      // A CR at the end of the decoded text may be the first half of CR LF.
      if (chars_[end] == u'\r' && end + 1 == chars_.size() && !exhausted_) {
        // If the next buffer starts with LF, the CR LF pair ends a single line instead of
        // producing an extra empty one.
        const size_t offset = end - next_;
        Fill();
        scanned = next_ + offset;
        continue;
      }
      UnicodeString line(std::u16string_view(chars_).substr(next_, end - next_));
      next_ = end + 1;
      // CR LF is consumed as one break; a lone CR or LF takes one character.
      if (chars_[end] == u'\r' && next_ < chars_.size() && chars_[next_] == u'\n') ++next_;
      return line;
    }
    const size_t offset = end - next_;
    // With nothing left to read, the remainder, possibly empty, is the last line.
    if (!Fill()) {
      UnicodeString line(std::u16string_view(chars_).substr(next_));
      next_ = chars_.size();
      return line;
    }
    scanned = next_ + offset;
  }
}

UnicodeString TStreamReader::ReadToEnd() {
  // Everything still in the stream is decoded before the rest is taken.
  while (Fill()) {
  }
  UnicodeString rest(std::u16string_view(chars_).substr(next_));
  chars_.clear();
  next_ = 0;
  return rest;
}

bool TStreamReader::EndOfStream() {
  // A Fill that adds no characters, only part of one, loops again instead of reporting the end.
  while (next_ >= chars_.size()) {
    if (!Fill()) return true;
  }
  return false;
}
