#pragma once

#include <functional>
#include <memory>

#include "fmx/FmxTypes.h"
#include "fmx/TPersistent.h"

class TStream;
struct TBitmapImpl;

// A picture of ARGB pixels. PNG and ICO files load through the host's image readers.
class TBitmap : public TPersistent {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;
  static const TClassInfo& StaticClassInfo();

  int Width() const;
  int Height() const;
  bool IsEmpty() const;
  void SetSize(int width, int height);
  TAlphaColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TAlphaColor color);
  void Clear(TAlphaColor color);

  // Raises EInvalidOperation when the bytes are not a picture the host can read.
  void LoadFromStream(TStream* stream);
  // A Windows path; raises EFOpenError when the file cannot be read.
  void LoadFromFile(const UnicodeString& fileName);
  void Assign(const TPersistent* source) override;

  TBitmapImpl* Impl() const { return impl_.get(); }
  // Runs after the picture changed.
  std::function<void()> OnChange;

 private:
  void Changed();
  // Decodes the rest of stream; raises EInvalidOperation with notAPicture when it is no picture.
  void LoadPicture(TStream* stream, const UnicodeString& notAPicture);
  std::unique_ptr<TBitmapImpl> impl_;
};
