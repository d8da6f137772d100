#pragma once

#include "system/UnicodeString.h"

// Root of the framework's object classes. Objects are not copied; Free deletes the object.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  // The name of the object's most derived class ("TzkButton", "TForm4").
  UnicodeString ClassName() const;
  void Free();
};
