/*
 * Holds four float distances and the default they were made with. Each setter compares against the
 * current value and fires OnChange only on a real change. Assign from another TBounds goes through
 * SetRect, so a whole copy produces at most one notification.
 */
#include "fmx/TBounds.h"

#include "fmx/TClassBuilder.h"

// The default is fixed at construction; only rect_ changes afterwards.
TBounds::TBounds(const TRectF& defaultValue) : rect_(defaultValue), default_(defaultValue) {}

const TClassInfo& TBounds::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TBounds, TPersistent>("TBounds");
    c.Float("Left", &TBounds::Left, &TBounds::SetLeft);
    c.Float("Top", &TBounds::Top, &TBounds::SetTop);
    c.Float("Right", &TBounds::Right, &TBounds::SetRight);
    c.Float("Bottom", &TBounds::Bottom, &TBounds::SetBottom);
    return c.Info();
  }();
  return info;
}

void TBounds::SetLeft(float v) {
  // An equal value returns early, so writing the same Left twice fires OnChange once.
  if (v == rect_.Left) return;
  rect_.Left = v;
  Changed();
}

void TBounds::SetTop(float v) {
  if (v == rect_.Top) return;
  rect_.Top = v;
  Changed();
}

void TBounds::SetRight(float v) {
  if (v == rect_.Right) return;
  rect_.Right = v;
  Changed();
}

void TBounds::SetBottom(float v) {
  if (v == rect_.Bottom) return;
  rect_.Bottom = v;
  Changed();
}

void TBounds::SetRect(const TRectF& r) {
  // One comparison over the whole rectangle gives one OnChange even when all four sides change.
  if (r == rect_) return;
  rect_ = r;
  Changed();
}

void TBounds::Assign(const TPersistent* source) {
  if (auto* b = dynamic_cast<const TBounds*>(source)) {
    // Copies only the rectangle; this object keeps its own default.
    SetRect(b->rect_);
    return;
  }
  TPersistent::Assign(source);
}

void TBounds::Changed() {
  if (OnChange) OnChange();
}
