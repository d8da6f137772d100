/*
 * Registers the style book class with one boolean property, UseStyleManager, which defaults to
 * false; the constructor only passes the owner on.
 */
#include "fmx/TStyleBook.h"

#include "fmx/TClassBuilder.h"

TStyleBook::TStyleBook(TComponent* AOwner) : TFmxObject(AOwner) {}

const TClassInfo& TStyleBook::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TStyleBook, TFmxObject>("TStyleBook");
    c.Bool("UseStyleManager", &TStyleBook::UseStyleManager, &TStyleBook::SetUseStyleManager, false);
    return c.Info();
  }();
  return info;
}
