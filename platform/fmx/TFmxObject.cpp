/*
 * Keeps the parent-child tree of framework objects. SetParent edits both sides of a link, and
 * AddObject, RemoveObject and the destructor all go through it. The tree holds plain pointers and
 * frees nothing. Subclasses react through ParentChanged, ChildAdded and ChildRemoved, and can
 * refuse a child with CheckChild.
 */
#include "fmx/TFmxObject.h"

#include <algorithm>

#include "fmx/TClassBuilder.h"
#include "system/Exception.h"

TFmxObject::TFmxObject(TComponent* AOwner) : TComponent(AOwner) {}

// Each SetParent(nullptr) takes the last child out of children_, so the loop ends once every child
// is detached; no child is deleted.
TFmxObject::~TFmxObject() {
  while (!children_.empty()) children_.back()->SetParent(nullptr);
  if (parent_) parent_->RemoveObject(this);
}

const TClassInfo& TFmxObject::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TFmxObject, TComponent>("TFmxObject");
    c.String("StyleName", &TFmxObject::StyleName, &TFmxObject::SetStyleName);
    return c.Info();
  }();
  return info;
}

void TFmxObject::SetParent(TFmxObject* parent) {
  if (parent == parent_) return;
  // Only an object with children can be asked into its own subtree; a new one (a form file builds every
  // object before its children) needs no walk up the parents.
  if (!children_.empty()) {
    for (TFmxObject* p = parent; p; p = p->parent_)
      if (p == this) throw EInvalidOperation("An object cannot be its own parent");
  }
  // Asked before anything changes, so a refusal leaves both the old and the new parent as they
  // were.
  if (parent) parent->CheckChild(this);
  TFmxObject* old = parent_;
  if (old) {
    auto& siblings = old->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  ParentChanged(old);
  if (old && !old->IsDestroying()) old->ChildRemoved(this);
  if (parent) parent->ChildAdded(this);
}

void TFmxObject::RemoveObject(TFmxObject* child) {
  if (child && child->parent_ == this) child->SetParent(nullptr);
}

TFmxObject* TFmxObject::Children(int index) const {
  if (index < 0 || index >= ChildrenCount()) throw ERangeError("Child index out of bounds");
  return children_[static_cast<size_t>(index)];
}

void TFmxObject::ParentChanged(TFmxObject*) {}
void TFmxObject::ChildAdded(TFmxObject*) {}
void TFmxObject::ChildRemoved(TFmxObject*) {}
void TFmxObject::CheckChild(TFmxObject*) {}
