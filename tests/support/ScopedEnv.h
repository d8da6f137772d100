#pragma once

#include <optional>
#include <string>

// Sets or clears a host environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // A null value removes the variable.
  ScopedEnv(const char* name, const char* value);
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};
