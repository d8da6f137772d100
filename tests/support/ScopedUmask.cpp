/*
 * umask returns the previous mask, which the destructor sets back.
 */
#include "support/ScopedUmask.h"

#include <sys/stat.h>

ScopedUmask::ScopedUmask(mode_t mask) : old_(::umask(mask)) {}

ScopedUmask::~ScopedUmask() {
  ::umask(old_);
}
