/*
 * Stores a point and publishes X and Y as float properties. Every setter goes through SetPoint,
 * which ignores an unchanged point and otherwise stores it and runs OnChange. Assign copies only
 * from another position and passes any other source to the base, which raises.
 */
#include "fmx/TPosition.h"

#include "fmx/TClassBuilder.h"

const TClassInfo& TPosition::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TPosition, TPersistent>("TPosition");
    c.Float("X", &TPosition::X, &TPosition::SetX);
    c.Float("Y", &TPosition::Y, &TPosition::SetY);
    return c.Info();
  }();
  return info;
}

void TPosition::SetX(float x) {
  SetPoint(TPointF{x, point_.Y});
}

void TPosition::SetY(float y) {
  SetPoint(TPointF{point_.X, y});
}

void TPosition::SetPoint(const TPointF& p) {
  // Compares floats exactly, so any difference, however small, counts as a change.
  if (p.X == point_.X && p.Y == point_.Y) return;
  point_ = p;
  if (OnChange) OnChange();
}

void TPosition::Assign(const TPersistent* source) {
  if (auto* p = dynamic_cast<const TPosition*>(source)) {
    SetPoint(p->point_);
    return;
  }
  TPersistent::Assign(source);
}
