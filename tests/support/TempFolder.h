#pragma once

#include <filesystem>
#include <string>

#include "system/UnicodeString.h"

// A fresh host folder, removed with all it holds at the end of its scope (also what a test made
// read-only); the program reaches it through its Windows path (Z:\tmp\...).
class TempFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Host() const { return host_; }
  UnicodeString Windows(const std::string& name) const;

  // Leaves the folder in place at the end of the scope, for a person to look at after a failure.
  void Keep() { keep_ = true; }

 private:
  std::filesystem::path host_;
  bool keep_ = false;
};
