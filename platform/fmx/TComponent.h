#pragma once

#include <vector>

#include "fmx/TPersistent.h"
#include "system/UnicodeString.h"

enum class TOperation { opInsert, opRemove };

// The owner model: a component is owned by the component given to its constructor, which frees what it
// owns, in reverse order of creation, when it is freed itself.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  static const TClassInfo& StaticClassInfo();

  TComponent* Owner() const { return owner_; }
  const UnicodeString& Name() const { return name_; }
  // Raises EInvalidOperation for a name that is not an identifier or is taken by a sibling.
  virtual void SetName(const UnicodeString& name);
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const;
  // The owned component of that name (without regard to case), or null.
  TComponent* FindComponent(const UnicodeString& name) const;

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();
  // Asks to be told (Notification with opRemove) when other is freed.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  bool IsLoading() const { return loading_; }
  bool IsDestroying() const { return destroying_; }
  // Called by the form reader once every component of the form file has its properties.
  virtual void Loaded();
  void SetLoading(bool loading) { loading_ = loading; }

 protected:
  virtual void Notification(TComponent* component, TOperation operation);
  // Marks the object as going away; the first step of a destructor that must stop callbacks.
  void Destroying() { destroying_ = true; }

 private:
  TComponent* owner_ = nullptr;
  UnicodeString name_;
  int tag_ = 0;
  bool loading_ = false;
  bool destroying_ = false;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
};
