/*
 * Keeps a copy of each added picture in sources_ and makes scaled versions on request, stored in
 * cache_ under the key (index, width, height) so a repeated size returns the same bitmap. Adding
 * never changes the earlier indices, so cached entries stay valid; Clear drops both the pictures
 * and every scaled bitmap handed out.
 */
#include "fmx/TCustomImageList.h"

#include <QImage>
#include <cmath>

#include "fmx/TBitmap.h"
#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() = default;

const TClassInfo& TCustomImageList::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TCustomImageList, TComponent>("TCustomImageList").Info();
  return info;
}

int TCustomImageList::Add(const TBitmap* bitmap) {
  auto copy = std::make_unique<TBitmap>();
  // A null bitmap still adds an empty picture and takes an index.
  if (bitmap) copy->Assign(bitmap);
  sources_.push_back(std::move(copy));
  return Count() - 1;
}

int TCustomImageList::AddFromFile(const UnicodeString& fileName) {
  TBitmap b;
  b.LoadFromFile(fileName);
  return Add(&b);
}

int TCustomImageList::AddFromStream(TStream* stream) {
  TBitmap b;
  b.LoadFromStream(stream);
  return Add(&b);
}

void TCustomImageList::Clear() {
  cache_.clear();
  sources_.clear();
}

TBitmap* TCustomImageList::Bitmap(TSizeF size, int index) {
  if (index < 0 || index >= Count()) return nullptr;
  // The size is rounded to whole pixels, so 16.4 asks for 16; a size that rounds to 0, such as
  // 0.4, gives null.
  int w = static_cast<int>(std::lround(size.Width));
  int h = static_cast<int>(std::lround(size.Height));
  if (w <= 0 || h <= 0) return nullptr;
  auto key = std::make_tuple(index, w, h);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second.get();
  auto scaled = std::make_unique<TBitmap>();
  const QImage& source = sources_[static_cast<size_t>(index)]->Impl()->image;
  if (!source.isNull())
    scaled->Impl()->image = source.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  TBitmap* result = scaled.get();
  cache_.emplace(key, std::move(scaled));
  return result;
}

const TBitmap* TCustomImageList::Source(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return sources_[static_cast<size_t>(index)].get();
}
