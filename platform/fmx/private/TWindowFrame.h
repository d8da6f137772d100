#pragma once

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <optional>

class QWidget;

// The frame the window manager draws around a window's client area: borders and title bar.
struct TWindowFrame {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Left + Right; }
  int Height() const { return Top + Bottom; }
  bool operator==(const TWindowFrame&) const = default;
};

// Windows 10's frame at 100 %: 8 px borders at the sides and the bottom, a 31 px title bar. The pages and
// boxes were sized for it.
inline constexpr TWindowFrame kWindows10Frame{8, 31, 8, 8};

// The frame the window manager reports for a shown window (_NET_FRAME_EXTENTS on X11); nothing when it
// reports none or the platform has no window manager.
std::optional<TWindowFrame> ReportedFrame(QWidget* window);

// Sent to a top-level widget when the window manager has reported a new frame for it.
inline constexpr QEvent::Type kFrameReportedEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// Watches the X11 events for frame reports and turns them into kFrameReportedEvent.
class TFrameReportFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  // Installs one filter when the application draws on X11.
  static void InstallOnce();
};
