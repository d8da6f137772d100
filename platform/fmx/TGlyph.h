/*
 * Declares the glyph control with its Images reference, its ImageIndex and a private Update that
 * redraws it.
 */
#pragma once

#include "fmx/TControl.h"

class TCustomImageList;

// Shows the picture at ImageIndex of an image list.
class TGlyph : public TControl {
 public:
  explicit TGlyph(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* images);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);

 protected:
  void Resized() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Update();
  TCustomImageList* images_ = nullptr;
  // Starts at -1, the same default the class info registers for ImageIndex.
  int imageIndex_ = -1;
};
