/*
 * Reads the window manager's frame sizes from a window's _NET_FRAME_EXTENTS property over Qt's XCB
 * connection, and turns changes of that property into an event for the top-level widget. Both
 * parts share one atom, interned once per connection. Without an X11 connection, ReportedFrame
 * gives nothing and InstallOnce installs no filter.
 */
#include "fmx/private/TWindowFrame.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
  // A new connection interns the name again; a failed reply is cached as XCB_ATOM_NONE.
  static xcb_connection_t* askedOn = nullptr;
  static xcb_atom_t atom = XCB_ATOM_NONE;
  if (askedOn != connection) {
    askedOn = connection;
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, sizeof name - 1, name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
  return atom;
}

}  // namespace

std::optional<TWindowFrame> ReportedFrame(QWidget* window) {
  xcb_connection_t* connection = Connection();
  // A widget that has no native window yet has no id to ask about.
  if (connection == nullptr || window == nullptr || !window->testAttribute(Qt::WA_WState_Created))
    return std::nullopt;
  const xcb_atom_t atom = FrameExtentsAtom(connection);
  if (atom == XCB_ATOM_NONE) return std::nullopt;
  xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, static_cast<xcb_window_t>(window->winId()), atom, XCB_ATOM_CARDINAL, 0, 4);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  // The value must be four 32-bit CARDINALs, 16 bytes in all; any other shape counts as no report.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  // left, right, top, bottom
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return TWindowFrame{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                      static_cast<int>(v[3])};
}

bool TFrameReportFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The high bit only marks an event sent by another client, so it is masked off.
  if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || notify->atom != FrameExtentsAtom(connection)) return false;
  // The event is posted rather than sent, so the widget handles it after this native event;
  // returning false lets Qt still handle the property change.
  if (QWidget* window = QWidget::find(static_cast<WId>(notify->window)); window && window->isWindow())
    QCoreApplication::postEvent(window, new QEvent(kFrameReportedEvent));
  return false;
}

void TFrameReportFilter::InstallOnce() {
  static bool installed = false;
  // Without a connection nothing is recorded, so a later call can still install the filter.
  if (installed || Connection() == nullptr) return;
  installed = true;
  QCoreApplication::instance()->installNativeEventFilter(new TFrameReportFilter());
}
