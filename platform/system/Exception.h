#pragma once

#include <exception>
#include <string>

#include "system/UnicodeString.h"

// The run-time library's exception family. Every failure of the platform surfaces as one of these, with
// a Message that names what failed (the path, the resource, the key).
class Exception : public std::exception {
 public:
  explicit Exception(const UnicodeString& message) : Message(message), utf8_(message.ToUtf8()) {}
  const char* what() const noexcept override { return utf8_.c_str(); }
  // The class name as the platform's exception display shows it.
  virtual const char* ClassName() const { return "Exception"; }

  UnicodeString Message;

 private:
  std::string utf8_;
};

#define KV_DECLARE_EXCEPTION(Name, Base)                           \
  class Name : public Base {                                       \
   public:                                                         \
    explicit Name(const UnicodeString& message) : Base(message) {} \
    const char* ClassName() const override { return #Name; }       \
  };

KV_DECLARE_EXCEPTION(EExternal, Exception)
KV_DECLARE_EXCEPTION(EOutOfMemory, Exception)
KV_DECLARE_EXCEPTION(ERangeError, Exception)
KV_DECLARE_EXCEPTION(EConvertError, Exception)
KV_DECLARE_EXCEPTION(EArgumentException, Exception)
KV_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
KV_DECLARE_EXCEPTION(EEncodingError, Exception)
KV_DECLARE_EXCEPTION(EStreamError, Exception)
KV_DECLARE_EXCEPTION(EFCreateError, EStreamError)
KV_DECLARE_EXCEPTION(EFOpenError, EStreamError)
KV_DECLARE_EXCEPTION(EReadError, EStreamError)
KV_DECLARE_EXCEPTION(EWriteError, EStreamError)
KV_DECLARE_EXCEPTION(EResNotFound, Exception)
KV_DECLARE_EXCEPTION(ERegistryException, Exception)
KV_DECLARE_EXCEPTION(ERegularExpressionError, Exception)
KV_DECLARE_EXCEPTION(EInOutError, Exception)
KV_DECLARE_EXCEPTION(EOSError, Exception)
KV_DECLARE_EXCEPTION(EInvalidOperation, Exception)
KV_DECLARE_EXCEPTION(EStringListError, Exception)
// A stand-in behaviour that is not built raises this, never a silent success.
KV_DECLARE_EXCEPTION(ENotImplemented, Exception)

#undef KV_DECLARE_EXCEPTION
