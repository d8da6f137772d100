#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

using XWindowId = unsigned long;

// Finds windows on one X display and drives them the way a user does: key presses through xdotool.
// Window roles, the clipboard and the polite window close are read and sent directly over Xlib, which
// xdotool cannot do.
class XDriver {
 public:
  // With an authority file, the driver and its helper programs present its cookie.
  explicit XDriver(std::string display, const std::string& authority = {});
  XDriver(const XDriver&) = delete;
  XDriver& operator=(const XDriver&) = delete;
  ~XDriver();

  // Visible top-level windows whose title is exactly caption.
  std::vector<XWindowId> VisibleWindows(const std::string& caption) const;
  // WM_WINDOW_ROLE of a window, empty when it has none.
  std::string Role(XWindowId window) const;
  // The one visible window with this caption (and this role when role is not empty); 0 when none turned
  // up within the timeout or when several match.
  XWindowId WaitForWindow(const std::string& caption, const std::string& role,
                          std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
  // True when no visible window with this caption and role remains within the timeout.
  bool WaitUntilGone(const std::string& caption, const std::string& role,
                     std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
  // Gives the window the input focus and presses each key chord in turn ("alt+n", "Tab", "ctrl+a").
  // False when xdotool failed.
  bool PressKeys(XWindowId window, const std::vector<std::string>& chords) const;
  // Gives the window the input focus and types the text character by character.
  bool Type(XWindowId window, const std::string& text) const;
  // Moves the pointer to x, y within the window, as a user's mouse does. False when xdotool failed.
  bool MovePointer(XWindowId window, int x, int y) const;
  // Saves the window's picture as a PNG.
  bool Screenshot(XWindowId window, const std::string& path) const;
  // The _NET_WM_PID of a window, or -1.
  pid_t WindowPid(XWindowId window) const;
  // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does.
  void RequestClose(XWindowId window) const;

  // WM_CLASS of a window: its instance name and its class name; empty when it has none.
  std::pair<std::string, std::string> WmClass(XWindowId window) const;
  // The sizes of the images in a window's _NET_WM_ICON, in their order; empty when it has no icon.
  std::vector<std::pair<int, int>> IconSizes(XWindowId window) const;
  // WM_TRANSIENT_FOR of a window, 0 when it has none.
  XWindowId TransientFor(XWindowId window) const;
  // The size of the window's own area on the server (what a window manager would frame).
  std::pair<int, int> Size(XWindowId window) const;
  // Sets _NET_FRAME_EXTENTS on a window, as a window manager reports the frame it drew around it.
  void ReportFrameExtents(XWindowId window, int left, int right, int top, int bottom) const;
  // The text of a property of the root window (RESOURCE_MANAGER, say); empty when it has none.
  std::string RootText(const std::string& property) const;
  // Sets a property of the root window to the text, as any client of the display may.
  void SetRootText(const std::string& property, const std::string& text) const;
  // The bytes of a property of the window that owns the selection (the settings that _XSETTINGS_S0's owner
  // serves); empty when nobody owns it or the owner has no such property.
  std::string SelectionOwnerBytes(const std::string& selection, const std::string& property) const;
  // The text of the CLIPBOARD selection as UTF-8; empty when nobody owns it or it holds no text.
  std::string Clipboard() const;
  // Waits until the clipboard holds a text other than previous, and returns it (previous on timeout).
  std::string WaitForClipboardChange(const std::string& previous,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // The environment the helper programs run with (DISPLAY set, and XAUTHORITY with an authority file).
  const std::vector<std::string>& Environment() const { return env_; }

 private:
  struct Connection;
  std::string display_;
  std::vector<std::string> env_;
  Connection* x_;
};
