#pragma once

#include "winapi/WinTypes.h"

// A form's window as the platform sees it. WindowHandleToPlatform gives the Windows-shaped view whose
// Wnd the Windows API stand-in accepts as an owner window.
class TWindowHandle {
 public:
  virtual ~TWindowHandle() = default;
};

class TWinWindowHandle : public TWindowHandle {
 public:
  explicit TWinWindowHandle(HWND wnd) : Wnd(wnd) {}
  HWND Wnd;
};

TWinWindowHandle* WindowHandleToPlatform(TWindowHandle* handle);
HWND FormToHWND(class TCommonCustomForm* form);
