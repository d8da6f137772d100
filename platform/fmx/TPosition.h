/*
 * Declares the position value together with its change callback.
 */
#pragma once

#include <functional>

#include "fmx/FmxTypes.h"
#include "fmx/TPersistent.h"

// A control's place within its parent, in logical pixels.
class TPosition : public TPersistent {
 public:
  TPosition() = default;
  static const TClassInfo& StaticClassInfo();

  float X() const { return point_.X; }
  float Y() const { return point_.Y; }
  void SetX(float x);
  void SetY(float y);
  TPointF Point() const { return point_; }
  void SetPoint(const TPointF& p);

  void Assign(const TPersistent* source) override;
  // Called after each real change of the point, whether by a setter or by Assign; it may be left
  // empty.
  std::function<void()> OnChange;

 private:
  TPointF point_;
};
