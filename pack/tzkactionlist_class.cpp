/*
 * An action list that can switch all its actions on or off at once; the class is registered by
 * name at load time and can be offered on the palette.
 */
#include "pack/tzkactionlist_class.h"

#include "fmx/Palette.h"
#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"

namespace {
// Form files name the class; it must be known before the first one is read.
[[maybe_unused]] const TClassInfo& registered = TzkActionList::StaticClassInfo();
}  // namespace

TzkActionList::TzkActionList(TComponent* AOwner) : TActionList(AOwner) {}

TzkActionList::~TzkActionList() {}

const TClassInfo& TzkActionList::StaticClassInfo() {
  // The local static registers the class once, on the first call from whichever caller comes
  // first.
  static TClassInfo& info = RegisterFmxClass<TzkActionList, TActionList>("TzkActionList").Info();
  return info;
}

int TzkActionList::SetActionsEnabled(bool Enabled) {
  int count = ActionCount();
  for (int i = 0; i < count; ++i) {
    // Null entries are skipped.
    if (TAction* action = GetAction(i)) action->SetEnabled(Enabled);
  }
  return 0;
}

int TzkActionList::EnableActions() {
  return SetActionsEnabled(true);
}

int TzkActionList::DisableActions() {
  return SetActionsEnabled(false);
}

namespace tzkactionlist_class {
void RegisterPackComponent() {
  RegisterComponents("zandrik fmx", {&TzkActionList::StaticClassInfo()});
}
}  // namespace tzkactionlist_class
