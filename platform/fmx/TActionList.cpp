/*
 * Keeps an ordered list of action pointers it does not own, plus an optional image list reference.
 * AddAction and RemoveAction keep this list and each action's ActionList back-pointer in step, and
 * the destructor detaches the remaining actions instead of freeing them. The image list is watched
 * through free notification, so its pointer is cleared when that component is removed.
 */
#include "fmx/TActionList.h"

#include <algorithm>

#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TCustomImageList.h"

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {}

TActionList::~TActionList() {
  Destroying();
  while (!actions_.empty()) actions_.back()->SetActionList(nullptr);
}

const TClassInfo& TActionList::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TActionList, TComponent>("TActionList");
    c.Reference<TCustomImageList>("Images", &TActionList::Images, &TActionList::SetImages);
    return c.Info();
  }();
  return info;
}

TAction* TActionList::Actions(int index) const {
  // Negative or too-large indexes give null instead of raising; for example, index 3 on a list of
  // 3 returns null.
  if (index < 0 || index >= ActionCount()) return nullptr;
  return actions_[static_cast<size_t>(index)];
}

void TActionList::SetImages(TCustomImageList* images) {
  // The notification request on the old image list is withdrawn before the pointer is replaced, so
  // this list stops hearing about a component it no longer refers to.
  if (images_) RemoveFreeNotification(images_);
  images_ = images;
  if (images_) FreeNotification(images_);
}

void TActionList::AddAction(TAction* action) {
  // A second add of the same action is ignored, so an action appears at most once.
  if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) return;
  actions_.push_back(action);
  // The back-pointer is set only when it differs, which ends the mutual calls once it already
  // names this list.
  if (action->ActionList() != this) action->SetActionList(this);
}

void TActionList::RemoveAction(TAction* action) {
  auto it = std::find(actions_.begin(), actions_.end(), action);
  if (it == actions_.end()) return;
  actions_.erase(it);
  // The back-pointer is cleared only when it still names this list, so an action that already
  // moved to another list keeps that link.
  if (action->ActionList() == this) action->SetActionList(nullptr);
}

void TActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Clears the pointer when the referenced image list goes away, so Images() never returns a freed
  // component.
  if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
}
