#pragma once

#include <functional>
#include <utility>

#include "fmx/FmxTypes.h"
#include "system/UnicodeString.h"

class TObject;

// An event handler: a closure that is either empty or calls a function or a bound member function.
// MethodName holds the published method's name when the form reader bound it, so a writer can name it.
template <class... Args>
class TClosure {
 public:
  TClosure() = default;
  TClosure(std::nullptr_t) {}
  template <class F>
  requires std::is_invocable_v<F, Args...> &&(!std::is_same_v<std::decay_t<F>, TClosure>)TClosure(F f)
      : fn_(std::move(f)) {}
  template <class C>
  TClosure(C* object, void (C::*method)(Args...))
      : fn_([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }),
        data_(object) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... args) const {
    if (fn_) fn_(std::forward<Args>(args)...);
  }
  // The object a member function is bound to, or null.
  const void* Data() const { return data_; }
  UnicodeString MethodName;

 private:
  std::function<void(Args...)> fn_;
  const void* data_ = nullptr;
};

using TNotifyEvent = TClosure<TObject*>;
using TCloseEvent = TClosure<TObject*, TCloseAction&>;
