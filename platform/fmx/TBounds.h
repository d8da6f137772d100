#pragma once

#include <functional>

#include "fmx/FmxTypes.h"
#include "fmx/TPersistent.h"

// Four distances (Margins, Padding, a button's ImageMargins) with a default rectangle: a value equal to
// the default's is not written to a form file.
class TBounds : public TPersistent {
 public:
  explicit TBounds(const TRectF& defaultValue = TRectF());
  static const TClassInfo& StaticClassInfo();

  float Left() const { return rect_.Left; }
  float Top() const { return rect_.Top; }
  float Right() const { return rect_.Right; }
  float Bottom() const { return rect_.Bottom; }
  void SetLeft(float v);
  void SetTop(float v);
  void SetRight(float v);
  void SetBottom(float v);
  TRectF Rect() const { return rect_; }
  void SetRect(const TRectF& r);
  const TRectF& DefaultValue() const { return default_; }
  bool Empty() const { return rect_ == TRectF(); }

  void Assign(const TPersistent* source) override;
  // Runs after a value changed.
  std::function<void()> OnChange;

 private:
  void Changed();
  TRectF rect_;
  TRectF default_;
};
