#include "fmx/TObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

TObject::~TObject() = default;

UnicodeString TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  std::string text = status == 0 && name ? name.get() : mangled;
  // Classes are global; a name with a scope keeps only its last part.
  auto colon = text.rfind("::");
  if (colon != std::string::npos) text = text.substr(colon + 2);
  return UnicodeString(text);
}

void TObject::Free() {
  delete this;
}
