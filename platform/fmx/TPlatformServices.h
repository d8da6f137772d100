#pragma once

#include "system/UnicodeString.h"

// A value handed to a platform service (the clipboard's text).
class TValue {
 public:
  TValue() = default;
  TValue(const UnicodeString& text) : text_(text), empty_(false) {}
  static TValue From(const UnicodeString& text) { return TValue(text); }
  bool IsEmpty() const { return empty_; }
  UnicodeString AsString() const { return text_; }

 private:
  UnicodeString text_;
  bool empty_ = true;
};

// Identifies a platform service interface.
struct TServiceId {
  const char* Name;
};

class IFMXClipboardService {
 public:
  virtual ~IFMXClipboardService() = default;
  virtual TValue GetClipboard() = 0;
  virtual void SetClipboard(const TValue& value) = 0;
};

inline constexpr TServiceId IID_IFMXClipboardService{"IFMXClipboardService"};

// The registry of platform services. A service is a process-wide object the caller never frees.
class TPlatformServices {
 public:
  static TPlatformServices* Current();
  // True, with the service in *service, when the platform offers it.
  bool SupportsPlatformService(const TServiceId& id, void** service);
  bool SupportsPlatformService(const TServiceId& id, IFMXClipboardService*& service);
  // Lets a test take a service away (nullptr) or put it back.
  void SetClipboardService(IFMXClipboardService* service);

 private:
  IFMXClipboardService* clipboard_ = nullptr;
  bool clipboardSet_ = false;
};
