/*
 * Drives a Qt progress bar from float Min, Max and Value, with no text shown. Each setter keeps
 * min_ <= value_ <= max_ and then calls Update. Update maps the value onto a fixed widget range of
 * 0 to 1000 and sets the orientation.
 */
#include "fmx/TProgressBar.h"

#include <QProgressBar>
#include <algorithm>
#include <cmath>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TProgressBar::TProgressBar(TComponent* AOwner) : TStyledControl(AOwner) {
  auto* bar = new QProgressBar();
  bar->setTextVisible(false);
  InstallWidget(this, bar);
  Update();
  SetBounds(0, 0, 100, 20);
}

const TClassInfo& TProgressBar::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TProgressBar, TStyledControl>("TProgressBar");
    c.Float("Min", &TProgressBar::Min, &TProgressBar::SetMin, 0);
    c.Float("Max", &TProgressBar::Max, &TProgressBar::SetMax, 100);
    c.Float("Value", &TProgressBar::Value, &TProgressBar::SetValue, 0);
    c.Enum("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation,
           std::vector<std::pair<TOrientation, const char*>>{{TOrientation::Horizontal, "Horizontal"},
                                                             {TOrientation::Vertical, "Vertical"}},
           TOrientation::Horizontal);
    return c.Info();
  }();
  return info;
}

void TProgressBar::SetMin(float value) {
  min_ = value;
  // A new Min above Max pulls Max up with it, so std::clamp never sees a reversed range: Min 150
  // with Max 100 makes both bounds and Value 150.
  if (max_ < min_) max_ = min_;
  value_ = std::clamp(value_, min_, max_);
  Update();
}

void TProgressBar::SetMax(float value) {
  max_ = value;
  // Likewise, a Max below Min pulls Min down: Max -5 with Min 0 makes both bounds -5.
  if (min_ > max_) min_ = max_;
  value_ = std::clamp(value_, min_, max_);
  Update();
}

void TProgressBar::SetValue(float value) {
  // A value outside the range is clipped: with a range of 0 to 100, SetValue(130) stores 100.
  value_ = std::clamp(value, min_, max_);
  Update();
}

void TProgressBar::SetOrientation(TOrientation value) {
  orientation_ = value;
  Update();
}

UnicodeString TProgressBar::DefaultStyleLookupName() const {
  return "progressbarstyle";
}

void TProgressBar::Update() {
  auto* bar = static_cast<QProgressBar*>(WidgetOf(this));
  // The widget counts in thousandths of the range so fractional values still move it.
  bar->setRange(0, 1000);
  float span = max_ - min_;
  // Example: Min 20, Max 70 and Value 45 give (45 - 20) / 50 * 1000 = 500. A zero span, where Min
  // equals Max, shows 0 instead of dividing by zero.
  bar->setValue(span > 0 ? static_cast<int>(std::lround((value_ - min_) / span * 1000)) : 0);
  bar->setOrientation(orientation_ == TOrientation::Horizontal ? Qt::Horizontal : Qt::Vertical);
}
