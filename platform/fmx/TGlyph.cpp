/*
 * Shows one picture of an image list in a centred Qt label sized to the control. Setting Images or
 * ImageIndex, a resize, or the list's removal each reruns Update. Update asks the list for a
 * bitmap at the control's current width and height and hands it to ShowBitmap; when no list is set
 * it hands null. The free notification set up in SetImages pairs with Notification, so the pointer
 * is cleared when the list is removed.
 */
#include "fmx/TGlyph.h"

#include <QLabel>

#include "fmx/TClassBuilder.h"
#include "fmx/TCustomImageList.h"
#include "fmx/private/FmxPrivate.h"

TGlyph::TGlyph(TComponent* AOwner) : TControl(AOwner) {
  auto* label = new QLabel();
  label->setAlignment(Qt::AlignCenter);
  InstallWidget(this, label);
  SetBounds(0, 0, 50, 50);
}

const TClassInfo& TGlyph::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TGlyph, TControl>("TGlyph");
    c.Reference<TCustomImageList>("Images", &TGlyph::Images, &TGlyph::SetImages);
    c.Int("ImageIndex", &TGlyph::ImageIndex, &TGlyph::SetImageIndex, -1);
    return c.Info();
  }();
  return info;
}

void TGlyph::SetImages(TCustomImageList* images) {
  if (images == images_) return;
  if (images_) RemoveFreeNotification(images_);
  images_ = images;
  // Registers for the new list's removal; the old list was unregistered first, so only the current
  // list is watched.
  if (images_) FreeNotification(images_);
  Update();
}

void TGlyph::SetImageIndex(int index) {
  if (index == imageIndex_) return;
  imageIndex_ = index;
  Update();
}

void TGlyph::Resized() {
  TControl::Resized();
  Update();
}

void TGlyph::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
  if (operation == TOperation::opRemove && component == images_) {
    images_ = nullptr;
    Update();
  }
}

void TGlyph::Update() {
  TBitmap* bitmap = images_ ? images_->Bitmap(TSizeF(Width(), Height()), imageIndex_) : nullptr;
  ShowBitmap(static_cast<QLabel*>(WidgetOf(this)), bitmap);
}
