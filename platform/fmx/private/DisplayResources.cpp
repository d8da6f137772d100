#include "fmx/private/DisplayResources.h"

#include <QGuiApplication>

// After Qt: Xlib's macros (None, Bool, Status) would change Qt's declarations.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

void IgnoreDisplayResources() {
  const auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return;
  // Xlib reads the display's database only while the connection has none; an empty one is never null.
  XrmSetDatabase(display, XrmGetStringDatabase(""));
}
