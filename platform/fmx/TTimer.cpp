/*
 * Drives OnTimer from a QTimer kept behind a private implementation. Enabled and Interval both go
 * through Update, which starts the QTimer while the timer is enabled with a positive interval and
 * stops it otherwise. Each timeout runs DoOnTimer inside Guarded, so an exception from the handler
 * reaches the application's handler instead of Qt's event delivery.
 */
#include "fmx/TTimer.h"

#include <QTimer>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

struct TTimer::TTimerImpl {
  QTimer timer;
};

TTimer::TTimer(TComponent* AOwner) : TFmxObject(AOwner) {
  // The QTimer needs the Qt application, which is created here if none exists yet.
  EnsureQtApplication();
  impl_ = std::make_unique<TTimerImpl>();
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { Guarded([this] { DoOnTimer(); }); });
  Update();
}

TTimer::~TTimer() {
  Destroying();
  // Stopped explicitly so that no timeout can fire while the object is being destroyed.
  impl_->timer.stop();
}

const TClassInfo& TTimer::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TTimer, TFmxObject>("TTimer");
    c.Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
    c.Int("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000);
    c.Event("OnTimer", &TTimer::OnTimer);
    return c.Info();
  }();
  return info;
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void TTimer::SetInterval(int interval) {
  if (interval == interval_) return;
  interval_ = interval;
  Update();
}

void TTimer::DoOnTimer() {
  // Checks Enabled again, so a timeout already queued when the timer was disabled does nothing.
  if (enabled_ && OnTimer) OnTimer(this);
}

void TTimer::Update() {
  // A zero or negative interval stops the timer, so SetInterval(0) works like SetEnabled(false).
  if (enabled_ && interval_ > 0) {
    impl_->timer.start(interval_);
  } else {
    impl_->timer.stop();
  }
}
