/*
 * Shows an owned bitmap in a centred Qt label and turns clicks on the label into Click. Any change
 * of the bitmap, including the Assign in SetBitmap, reaches Update through OnChange, as does a
 * resize.
 */
#include "fmx/TImage.h"

#include <QLabel>

#include "fmx/TBitmap.h"
#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TImage::TImage(TComponent* AOwner) : TControl(AOwner), bitmap_(std::make_unique<TBitmap>()) {
  auto* label = new QLabel();
  label->setAlignment(Qt::AlignCenter);
  InstallWidget(this, label);
  new TClickFilter(label, [this] { Click(); });
  bitmap_->OnChange = [this] { Update(); };
  SetBounds(0, 0, 100, 100);
}

TImage::~TImage() {
  // The bitmap is destroyed after this body, so its callback is cleared to keep it from calling
  // Update on this image.
  bitmap_->OnChange = nullptr;
}

const TClassInfo& TImage::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TImage, TControl>("TImage").Info();
  return info;
}

void TImage::SetBitmap(const TBitmap* bitmap) {
  bitmap_->Assign(bitmap);
}

void TImage::Resized() {
  TControl::Resized();
  Update();
}

void TImage::Update() {
  ShowBitmap(static_cast<QLabel*>(WidgetOf(this)), bitmap_.get());
}
