/*
 * Declares the progress bar and its orientation enum.
 */
#pragma once

#include "fmx/TStyledControl.h"

enum class TOrientation { Horizontal, Vertical };

// A bar that shows where Value lies between Min and Max, either horizontally or vertically.
class TProgressBar : public TStyledControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();

  float Min() const { return min_; }
  void SetMin(float value);
  float Max() const { return max_; }
  void SetMax(float value);
  // Kept between Min and Max.
  float Value() const { return value_; }
  void SetValue(float value);
  TOrientation Orientation() const { return orientation_; }
  void SetOrientation(TOrientation value);
  UnicodeString DefaultStyleLookupName() const override;

 private:
  void Update();
  // These defaults of 0, 100 and 0 match the defaults the class info registers.
  float min_ = 0;
  float max_ = 100;
  float value_ = 0;
  TOrientation orientation_ = TOrientation::Horizontal;
};
