#pragma once

#include <sys/types.h>

// Sets the process's umask for one scope and puts the old one back. Programs started meanwhile take it
// from the test, as they would from the shell that started them.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask);
  ~ScopedUmask();
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};
