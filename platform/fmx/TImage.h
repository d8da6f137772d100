#pragma once

#include <memory>

#include "fmx/TControl.h"

class TBitmap;

// Shows its Bitmap fitted into its bounds, keeping the proportions.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  static const TClassInfo& StaticClassInfo();

  TBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(const TBitmap* bitmap);

 protected:
  void Resized() override;

 private:
  void Update();
  std::unique_ptr<TBitmap> bitmap_;
};
