/*
 * Drives programs on an X display for end-to-end tests through two routes. An Xlib connection of
 * its own reads and writes window properties, sends close requests and reads the clipboard. The
 * xdotool and import commands, run with env_, find windows by exact caption and send keys, text
 * and pointer moves. The waiting methods poll every 50 ms until their deadline. Xlib errors are
 * ignored for the whole process, so a window that vanishes during a call gives an empty or zero
 * result.
 */
#include "support/XDriver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/HostProcess.h"
#include "support/ScopedEnv.h"

struct XDriver::Connection {
  Display* display = nullptr;
  Window selectionWindow = 0;
};

namespace {

// A window may vanish between finding it and asking about it; the default handler would end the test.
int IgnoreXErrors(Display*, XErrorEvent*) {
  // Returning 0 lets Xlib carry on after the request that failed.
  return 0;
}

// xdotool matches --name as a regular expression. Escaping each metacharacter and anchoring both
// ends makes it an exact match, so "Save (1)" becomes ^Save \(1\)$.
std::string RegexLiteral(const std::string& text) {
  std::string out = "^";
  for (char c : text) {
    if (std::string_view(".[]{}()*+?^$|\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out + "$";
}

// The whole value of a window property as bytes (8-bit data) or 32-bit items; false when absent.
bool ReadProperty(Display* d, Window w, Atom property, Atom* type, int* format, std::string* bytes,
                  std::vector<long>* items) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Asks for up to 1<<24 32-bit units from offset 0 without deleting them, so a property of up to
  // 64 MiB comes back in one request; AnyPropertyType accepts whatever type is stored.
  if (XGetWindowProperty(d, w, property, 0, 1 << 24, False, AnyPropertyType, &actualType, &actualFormat,
                         &count, &after, &data) != Success ||
      actualType == None) {
    if (data) XFree(data);
    return false;
  }
  if (type) *type = actualType;
  if (format) *format = actualFormat;
  if (actualFormat == 8 && bytes) bytes->assign(reinterpret_cast<char*>(data), count);
  // For format 32, Xlib stores each item as a long, so count items are read as longs.
  if (actualFormat == 32 && items) {
    const long* values = reinterpret_cast<const long*>(data);
    items->assign(values, values + count);
  }
  XFree(data);
  return true;
}

}  // namespace

XDriver::XDriver(std::string display, const std::string& authority)
    : display_(std::move(display)), x_(new Connection) {
  // env_ is the whole environment of the xdotool and import commands.
  env_ = {"DISPLAY=" + display_, "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp", "LANG=C.UTF-8"};
  if (!authority.empty()) env_.push_back("XAUTHORITY=" + authority);
  // The handler applies to the whole process and stays set after this object is gone.
  XSetErrorHandler(IgnoreXErrors);
  {
    std::optional<ScopedEnv> cookie;
    // XOpenDisplay reads XAUTHORITY from the environment, so the cookie file is set only for this
    // call; the old value returns when cookie leaves the block.
    if (!authority.empty()) cookie.emplace("XAUTHORITY", authority);
    x_->display = XOpenDisplay(display_.c_str());
  }
  if (!x_->display) {
    // The destructor does not run for a constructor that throws, so the Connection is freed here.
    delete x_;
    throw std::runtime_error("cannot open the X display " + display_);
  }
  // The window is never mapped; it only has to exist to receive selection conversions.
  x_->selectionWindow = XCreateSimpleWindow(x_->display, DefaultRootWindow(x_->display), 0, 0, 1, 1, 0, 0, 0);
}

XDriver::~XDriver() {
  XDestroyWindow(x_->display, x_->selectionWindow);
  XCloseDisplay(x_->display);
  delete x_;
}

std::vector<XWindowId> XDriver::VisibleWindows(const std::string& caption) const {
  const CommandResult r =
      RunCommand({"xdotool", "search", "--onlyvisible", "--name", RegexLiteral(caption)}, env_);
  std::vector<XWindowId> windows;
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    // Only lines made of digits are window ids; any other line of the command's output is skipped.
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
      windows.push_back(std::stoul(line));
  }
  return windows;
}

std::string XDriver::Role(XWindowId window) const {
  std::string role;
  ReadProperty(x_->display, window, XInternAtom(x_->display, "WM_WINDOW_ROLE", False), nullptr, nullptr,
               &role, nullptr);
  return role;
}

XWindowId XDriver::WaitForWindow(const std::string& caption, const std::string& role,
                                 std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::vector<XWindowId> found;
    for (XWindowId w : VisibleWindows(caption)) {
      if (role.empty() || Role(w) == role) found.push_back(w);
    }
    // Zero matches and several matches both keep the loop waiting, so a caption shown twice yields
    // 0 at the deadline unless one of the windows goes away.
    if (found.size() == 1) return found.front();
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool XDriver::WaitUntilGone(const std::string& caption, const std::string& role,
                            std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    bool present = false;
    for (XWindowId w : VisibleWindows(caption)) present = present || role.empty() || Role(w) == role;
    if (!present) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool XDriver::PressKeys(XWindowId window, const std::vector<std::string>& chords) const {
  // windowfocus --sync waits until the window has the focus, and --delay 60 puts 60 ms between
  // chords.
  std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", std::to_string(window),
                                   "key",     "--delay",     "60"};
  argv.insert(argv.end(), chords.begin(), chords.end());
  return RunCommand(argv, env_).exitCode == 0;
}

bool XDriver::Type(XWindowId window, const std::string& text) const {
  return RunCommand(
             {"xdotool", "windowfocus", "--sync", std::to_string(window), "type", "--delay", "30", text},
             env_)
             .exitCode == 0;
}

bool XDriver::MovePointer(XWindowId window, int x, int y) const {
  return RunCommand({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                     std::to_string(y)},
                    env_)
             .exitCode == 0;
}

bool XDriver::Screenshot(XWindowId window, const std::string& path) const {
  // ImageMagick's import writes the window to path, with up to 20 seconds allowed.
  return RunCommand({"import", "-window", std::to_string(window), path}, env_, std::chrono::seconds(20))
             .exitCode == 0;
}

pid_t XDriver::WindowPid(XWindowId window) const {
  std::vector<long> items;
  if (!ReadProperty(x_->display, window, XInternAtom(x_->display, "_NET_WM_PID", False), nullptr, nullptr,
                    nullptr, &items) ||
      items.empty())
    return -1;
  // _NET_WM_PID holds the process id as its first 32-bit item; -1 when the property is absent or
  // empty.
  return static_cast<pid_t>(items.front());
}

void XDriver::RequestClose(XWindowId window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x_->display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // This is the WM_DELETE_WINDOW message a window manager sends for a close button.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_->display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x_->display, window, False, NoEventMask, &event);
  // The request is flushed now, since nothing else here sends Xlib's buffered requests.
  XFlush(x_->display);
}

std::pair<std::string, std::string> XDriver::WmClass(XWindowId window) const {
  std::string bytes;
  ReadProperty(x_->display, window, XA_WM_CLASS, nullptr, nullptr, &bytes, nullptr);
  // WM_CLASS holds two NUL-terminated strings, instance then class; without a NUL the whole value
  // is taken as the instance.
  const size_t split = bytes.find('\0');
  if (split == std::string::npos) return {bytes, ""};
  std::string className = bytes.substr(split + 1);
  if (!className.empty() && className.back() == '\0') className.pop_back();
  return {bytes.substr(0, split), className};
}

std::vector<std::pair<int, int>> XDriver::IconSizes(XWindowId window) const {
  std::vector<long> items;
  std::vector<std::pair<int, int>> sizes;
  if (!ReadProperty(x_->display, window, XInternAtom(x_->display, "_NET_WM_ICON", False), nullptr, nullptr,
                    nullptr, &items))
    return sizes;
  // Each image: width, height, then width x height pixels.
  for (size_t i = 0; i + 1 < items.size();) {
    const long w = items[i], h = items[i + 1];
    // A size that is zero or negative ends the list.
    if (w <= 0 || h <= 0) break;
    sizes.emplace_back(static_cast<int>(w), static_cast<int>(h));
    // Skips the two size items and the w x h pixels: with 16, 16 at i = 0, the next image starts
    // at i = 258.
    i += 2 + static_cast<size_t>(w * h);
  }
  return sizes;
}

XWindowId XDriver::TransientFor(XWindowId window) const {
  Window parent = 0;
  // 0 when the window has no WM_TRANSIENT_FOR hint or the request fails.
  return XGetTransientForHint(x_->display, window, &parent) ? parent : 0;
}

std::pair<int, int> XDriver::Size(XWindowId window) const {
  XWindowAttributes attributes{};
  // {0, 0} when the attributes cannot be read, as for a window that is gone.
  if (!XGetWindowAttributes(x_->display, window, &attributes)) return {0, 0};
  return {attributes.width, attributes.height};
}

void XDriver::ReportFrameExtents(XWindowId window, int left, int right, int top, int bottom) const {
  // Xlib takes format 32 data as longs, hence the long array, in the order left, right, top,
  // bottom.
  const long extents[] = {left, right, top, bottom};
  XChangeProperty(x_->display, window, XInternAtom(x_->display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
  XFlush(x_->display);
}

std::string XDriver::RootText(const std::string& property) const {
  std::string text;
  // An absent property, or one that is not 8-bit data, gives an empty text.
  ReadProperty(x_->display, DefaultRootWindow(x_->display), XInternAtom(x_->display, property.c_str(), False),
               nullptr, nullptr, &text, nullptr);
  return text;
}

void XDriver::SetRootText(const std::string& property, const std::string& text) const {
  XChangeProperty(x_->display, DefaultRootWindow(x_->display),
                  XInternAtom(x_->display, property.c_str(), False), XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // XSync waits until the server has processed the change, so a client that reads the property
  // next sees the new value.
  XSync(x_->display, False);
}

std::string XDriver::SelectionOwnerBytes(const std::string& selection, const std::string& property) const {
  // Reads the property straight from the selection owner's window, with no conversion; empty when
  // the selection has no owner.
  const Window owner = XGetSelectionOwner(x_->display, XInternAtom(x_->display, selection.c_str(), False));
  std::string bytes;
  if (owner != None)
    ReadProperty(x_->display, owner, XInternAtom(x_->display, property.c_str(), False), nullptr, nullptr,
                 &bytes, nullptr);
  return bytes;
}

std::string XDriver::Clipboard() const {
  Display* d = x_->display;
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom target = XInternAtom(d, "KV_E2E_CLIPBOARD", False);
  if (XGetSelectionOwner(d, clipboard) == None) return {};
  // Any value left from an earlier read is deleted first, so only this conversion's answer can be
  // read.
  XDeleteProperty(d, x_->selectionWindow, target);
  // Asks the owner to convert CLIPBOARD to UTF8_STRING into the target property on the private
  // window; the answer arrives as a SelectionNotify event.
  XConvertSelection(d, clipboard, utf8, target, x_->selectionWindow, CurrentTime);
  XFlush(d);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (;;) {
    // Events are taken until a SelectionNotify for the clipboard arrives; every other event is
    // dropped.
    while (XPending(d) > 0) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type != SelectionNotify || event.xselection.selection != clipboard) continue;
      // A property of None means the owner refused the conversion.
      if (event.xselection.property == None) return {};
      Atom type = None;
      int format = 0;
      std::string text;
      ReadProperty(d, x_->selectionWindow, target, &type, &format, &text, nullptr);
      // The property is deleted after reading, as the selection conventions ask of a requestor.
      XDeleteProperty(d, x_->selectionWindow, target);
      if (type == XInternAtom(d, "INCR", False))
        throw std::runtime_error(
            "the clipboard owner sent its text in pieces (INCR), which this reader does not take");
      return text;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Three seconds without an answer give an empty text, the same as when there is no owner.
    if (left.count() <= 0) return {};
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

std::string XDriver::WaitForClipboardChange(const std::string& previous,
                                            std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::string text = Clipboard();
    // Each pass may itself wait up to three seconds in Clipboard, so the call can run past the
    // timeout by that much.
    if (text != previous) return text;
    // On timeout, previous comes back unchanged, so the caller compares the result to tell.
    if (std::chrono::steady_clock::now() >= deadline) return previous;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
