/*
 * Wraps a QImage as an ARGB picture. The setters and loaders replace or edit the image and then
 * call Changed, which fires OnChange. Loading reads the rest of a stream, tries the PNG reader
 * first and falls back to the host's decoders, raising EInvalidOperation with a caller-chosen
 * message when neither succeeds.
 */
#include "fmx/TBitmap.h"

#include <QImage>
#include <cstring>
#include <vector>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"
#include "fmx/private/PngReader.h"
#include "system/Exception.h"
#include "system/TFileStream.h"

TBitmap::TBitmap() : impl_(std::make_unique<TBitmapImpl>()) {}

TBitmap::TBitmap(int width, int height) : TBitmap() {
  SetSize(width, height);
}

TBitmap::~TBitmap() = default;

const TClassInfo& TBitmap::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TBitmap, TPersistent>("TBitmap").Info();
  return info;
}

int TBitmap::Width() const {
  return impl_->image.width();
}
int TBitmap::Height() const {
  return impl_->image.height();
}
bool TBitmap::IsEmpty() const {
  // A null image or one with a zero dimension counts as empty.
  return impl_->image.isNull() || Width() == 0 || Height() == 0;
}

void TBitmap::SetSize(int width, int height) {
  // A non-positive size is no error: SetSize(0, 10) leaves a null image, so Width() and Height()
  // both return 0.
  if (width <= 0 || height <= 0) {
    impl_->image = QImage();
  } else {
    QImage image(width, height, QImage::Format_ARGB32);
    // New pixels start fully transparent, not with undefined memory.
    image.fill(Qt::transparent);
    impl_->image = image;
  }
  Changed();
}

TAlphaColor TBitmap::Pixel(int x, int y) const {
  // Bounds are checked before reading, so a 10x10 bitmap raises ERangeError for Pixel(10, 0).
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) throw ERangeError("Pixel outside the bitmap");
  return static_cast<TAlphaColor>(impl_->image.pixel(x, y));
}

void TBitmap::SetPixel(int x, int y, TAlphaColor color) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) throw ERangeError("Pixel outside the bitmap");
  // Converts first so setPixel stores the full ARGB value whatever format the loaded image had.
  if (impl_->image.format() != QImage::Format_ARGB32)
    impl_->image = impl_->image.convertToFormat(QImage::Format_ARGB32);
  impl_->image.setPixel(x, y, color);
  Changed();
}

void TBitmap::Clear(TAlphaColor color) {
  impl_->image.fill(QColor::fromRgba(color));
  Changed();
}

void TBitmap::LoadFromStream(TStream* stream) {
  LoadPicture(stream, "The stream does not hold a picture that can be read");
}

void TBitmap::LoadFromFile(const UnicodeString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadPicture(&stream,
              UnicodeString("The file \"") + fileName + "\" does not hold a picture that can be read");
}

void TBitmap::LoadPicture(TStream* stream, const UnicodeString& notAPicture) {
  // Only the bytes from the current position to the end are decoded: Size 100 and Position 40 give
  // 60 bytes. A position past the end gives an empty buffer, which then fails to decode and
  // raises.
  int64_t size = stream->Size() - stream->Position();
  std::vector<char> bytes(static_cast<size_t>(size > 0 ? size : 0));
  if (size > 0) stream->ReadBuffer(bytes.data(), size);
  QImage image;
  // A picture decoded by ReadPng is kept as it came; other formats go through QImage::loadFromData
  // and are converted to ARGB32.
  if (ReadPng(bytes.data(), bytes.size(), image)) {
    impl_->image = image;
  } else {
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
      throw EInvalidOperation(notAPicture);
    impl_->image = image.convertToFormat(QImage::Format_ARGB32);
  }
  Changed();
}

void TBitmap::Assign(const TPersistent* source) {
  // Assigning null clears the picture and still fires OnChange.
  if (source == nullptr) {
    impl_->image = QImage();
    Changed();
    return;
  }
  if (auto* b = dynamic_cast<const TBitmap*>(source)) {
    impl_->image = b->impl_->image;
    Changed();
    return;
  }
  // Sources that are not bitmaps fall through to the base class handling.
  TPersistent::Assign(source);
}

void TBitmap::Changed() {
  if (OnChange) OnChange();
}
