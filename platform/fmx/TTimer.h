/*
 * Declares a timer component with an Enabled flag, an Interval in milliseconds and an OnTimer
 * event, running on a Qt timer.
 */
#pragma once

#include <memory>

#include "fmx/TClosure.h"
#include "fmx/TFmxObject.h"

// Runs OnTimer every Interval milliseconds while Enabled, also inside nested modal loops.
class TTimer : public TFmxObject {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  static const TClassInfo& StaticClassInfo();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int interval);
  TNotifyEvent OnTimer;

 protected:
  virtual void DoOnTimer();

 private:
  void Update();
  // Keeps the Qt timer out of this header.
  struct TTimerImpl;
  std::unique_ptr<TTimerImpl> impl_;
  bool enabled_ = true;
  int interval_ = 1000;
};
