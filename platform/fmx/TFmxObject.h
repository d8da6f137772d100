#pragma once

#include <vector>

#include "fmx/TComponent.h"

// A framework object with a parent and children (controls, forms, timers, tree items). The parent only
// holds the child; the owner frees it.
class TFmxObject : public TComponent {
 public:
  explicit TFmxObject(TComponent* AOwner);
  ~TFmxObject() override;
  static const TClassInfo& StaticClassInfo();

  TFmxObject* Parent() const { return parent_; }
  void SetParent(TFmxObject* parent);
  void AddObject(TFmxObject* child) { child->SetParent(this); }
  void RemoveObject(TFmxObject* child);
  int ChildrenCount() const { return static_cast<int>(children_.size()); }
  TFmxObject* Children(int index) const;

  TObject* TagObject() const { return tagObject_; }
  void SetTagObject(TObject* object) { tagObject_ = object; }
  const UnicodeString& StyleName() const { return styleName_; }
  void SetStyleName(const UnicodeString& name) { styleName_ = name; }

 protected:
  // Run after the parent changed (old parent given) and when a child comes or goes.
  virtual void ParentChanged(TFmxObject* oldParent);
  virtual void ChildAdded(TFmxObject* child);
  virtual void ChildRemoved(TFmxObject* child);
  // Lets the parent refuse a child class (raises EInvalidOperation).
  virtual void CheckChild(TFmxObject* child);

 private:
  TFmxObject* parent_ = nullptr;
  std::vector<TFmxObject*> children_;
  TObject* tagObject_ = nullptr;
  UnicodeString styleName_;
};
