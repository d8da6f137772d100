/*
 * Swaps SETUP_ROOT for a fresh folder, rebuilding both ways.
 */
#include "support/TempSetupRoot.h"

#include "winapi/Environment.h"

TempSetupRoot::TempSetupRoot() {
  variable_.emplace("SETUP_ROOT", folder_.Host().c_str());
  ResetEnvironment();
}

TempSetupRoot::~TempSetupRoot() {
  // Reset first, so the rebuild sees the previous SETUP_ROOT.
  variable_.reset();
  ResetEnvironment();
}
