/*
 * Keeps an ownership tree in which each owner lists its components in components_ and, when it is
 * destroyed, deletes them last one first. Free notifications are stored in both components'
 * freeNotifies_, so whichever dies first calls Notification with opRemove on the other and takes
 * itself off the other's list. A name must be empty or an identifier, and it must be unique,
 * ignoring case, among the components of the same owner.
 */
#include "fmx/TComponent.h"

#include <algorithm>

#include "fmx/TClassBuilder.h"
#include "system/Exception.h"
#include "system/SysUtils.h"

namespace {

bool IsIdentifier(const UnicodeString& name) {
  if (name.IsEmpty()) return false;
  // UnicodeString indexing starts at 1 here. ASCII letters and underscores may appear anywhere,
  // while a digit may not come first: "a1" passes and "1a" fails; any other character fails.
  for (int i = 1; i <= name.Length(); ++i) {
    WideChar c = name[i];
    bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    bool digit = c >= u'0' && c <= u'9';
    if (!letter && !(digit && i > 1)) return false;
  }
  return true;
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  // Without an owner, the component belongs to no tree and nothing deletes it for you.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Owned components go before the notifications are sent, and destroying_ is already set while
  // they are destroyed.
  DestroyComponents();
  // Tell those that asked; they drop their references to this component.
  std::vector<TComponent*> notifies;
  // The list is emptied before the callbacks run, so a Notification that calls
  // RemoveFreeNotification on this finds nothing left here to remove.
  notifies.swap(freeNotifies_);
  for (TComponent* c : notifies) {
    auto& back = c->freeNotifies_;
    // This component is removed from each partner's list, so the partner will not send its own
    // notice to it later.
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    c->Notification(this, TOperation::opRemove);
  }
  if (owner_) owner_->RemoveComponent(this);
}

const TClassInfo& TComponent::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TComponent, TPersistent>("TComponent");
    c.Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
    return c.Info();
  }();
  return info;
}

void TComponent::SetName(const UnicodeString& name) {
  // Setting the current name again does nothing; an empty name skips every check.
  if (name == name_) return;
  if (!name.IsEmpty() && !IsIdentifier(name))
    throw EInvalidOperation(UnicodeString("\"") + name + "\" is not a valid component name");
  if (!name.IsEmpty() && owner_) {
    // FindComponent matches with SameText, so "Button1" and "button1" collide; a component without
    // an owner is never checked for duplicates.
    TComponent* other = owner_->FindComponent(name);
    if (other && other != this)
      throw EInvalidOperation(UnicodeString("A component named ") + name + " already exists");
  }
  name_ = name;
}

TComponent* TComponent::Components(int index) const {
  // Raises ERangeError when the index is outside 0..ComponentCount()-1.
  if (index < 0 || index >= ComponentCount()) throw ERangeError("Component index out of bounds");
  return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const {
  if (name.IsEmpty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  // A component first leaves its previous owner; inserting it again into the same owner moves it
  // to the end of the list.
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
  // owner_ is cleared even when the component was not found in the list.
  component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // owner_ is cleared before the delete, so the child's destructor does not call RemoveComponent
    // on this list while it is being emptied.
    last->owner_ = nullptr;
    delete last;
  }
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  // Null and self are ignored, and a partner already in this list is not added again; both sides
  // are updated together.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end()) {
    freeNotifies_.push_back(other);
    other->freeNotifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  auto& mine = freeNotifies_;
  // Every occurrence is removed from both lists.
  mine.erase(std::remove(mine.begin(), mine.end(), other), mine.end());
  auto& theirs = other->freeNotifies_;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Loaded() {
  loading_ = false;
}

void TComponent::Notification(TComponent*, TOperation) {}
