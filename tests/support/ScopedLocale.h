#pragma once

#include "support/ScopedEnv.h"

// The user's locale for one scope, as LANG with nothing overriding it.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* lang);

 private:
  ScopedEnv all_, numeric_, ctype_, lang_;
};
