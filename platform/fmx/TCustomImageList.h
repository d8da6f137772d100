#pragma once

#include <map>
#include <memory>
#include <vector>

#include "fmx/FmxTypes.h"
#include "fmx/TComponent.h"

class TBitmap;
class TStream;

// A list of pictures that the program adds. Bitmap(size, index) gives the picture at that size.
class TCustomImageList : public TComponent {
 public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;
  static const TClassInfo& StaticClassInfo();

  int Count() const { return static_cast<int>(sources_.size()); }
  // Adds a copy of the picture; returns its index.
  int Add(const TBitmap* bitmap);
  int AddFromFile(const UnicodeString& fileName);
  int AddFromStream(TStream* stream);
  void Clear();

  // The picture at index scaled to size, kept by the list until it changes; null for an index that the
  // list does not hold.
  TBitmap* Bitmap(TSizeF size, int index);
  // The picture as added, or null.
  const TBitmap* Source(int index) const;

 private:
  std::vector<std::unique_ptr<TBitmap>> sources_;
  std::map<std::tuple<int, int, int>, std::unique_ptr<TBitmap>> cache_;
};
