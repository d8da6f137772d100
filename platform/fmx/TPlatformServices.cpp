/*
 * Gives one process-wide service registry whose only service is the clipboard. On the first
 * request the clipboard falls back to a host object that reads and writes the Qt application's
 * clipboard text, unless SetClipboardService chose a service earlier. A service set to null makes
 * the lookup report false. The untyped overload checks the id's name and delegates to the typed
 * one.
 */
#include "fmx/TPlatformServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstring>

#include "fmx/private/FmxPrivate.h"

namespace {

class THostClipboard : public IFMXClipboardService {
 public:
  TValue GetClipboard() override {
    // QGuiApplication::clipboard needs an application object, so one is ensured first.
    EnsureQtApplication();
    return TValue(FromQString(QGuiApplication::clipboard()->text()));
  }
  void SetClipboard(const TValue& value) override {
    EnsureQtApplication();
    QGuiApplication::clipboard()->setText(ToQString(value.AsString()));
  }
};

}  // namespace

TPlatformServices* TPlatformServices::Current() {
  static TPlatformServices services;
  return &services;
}

bool TPlatformServices::SupportsPlatformService(const TServiceId& id, void** service) {
  if (std::strcmp(id.Name, IID_IFMXClipboardService.Name) == 0) {
    IFMXClipboardService* clipboard = nullptr;
    bool found = SupportsPlatformService(id, clipboard);
    *service = clipboard;
    return found;
  }
  *service = nullptr;
  return false;
}

bool TPlatformServices::SupportsPlatformService(const TServiceId& id, IFMXClipboardService*& service) {
  service = nullptr;
  if (std::strcmp(id.Name, IID_IFMXClipboardService.Name) != 0) return false;
  // clipboardSet_ tells "not chosen yet" apart from a service deliberately set to nullptr, which
  // must stay absent.
  if (!clipboardSet_) {
    static THostClipboard host;
    clipboard_ = &host;
    clipboardSet_ = true;
  }
  service = clipboard_;
  return service != nullptr;
}

void TPlatformServices::SetClipboardService(IFMXClipboardService* service) {
  clipboard_ = service;
  clipboardSet_ = true;
}
