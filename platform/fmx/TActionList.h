#pragma once

#include <vector>

#include "fmx/TComponent.h"

class TAction;
class TCustomImageList;

// Holds actions. Freeing the list does not free its actions; their owner does.
class TActionList : public TComponent {
 public:
  explicit TActionList(TComponent* AOwner);
  ~TActionList() override;
  static const TClassInfo& StaticClassInfo();

  int ActionCount() const { return static_cast<int>(actions_.size()); }
  // The action at index, or null outside the list.
  TAction* Actions(int index) const;
  TAction* GetAction(int index) const { return Actions(index); }

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* images);

  void AddAction(TAction* action);
  void RemoveAction(TAction* action);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::vector<TAction*> actions_;
  TCustomImageList* images_ = nullptr;
};
