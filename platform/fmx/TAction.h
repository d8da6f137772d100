#pragma once

#include <vector>

#include "fmx/TClosure.h"
#include "fmx/TComponent.h"

class TActionList;
class TControl;

// A command with a text, an enabled state and a handler. Controls bound to it (TControl::SetAction)
// take its text and enabled state, follow later changes and run it when clicked.
class TAction : public TComponent {
 public:
  explicit TAction(TComponent* AOwner);
  ~TAction() override;
  static const TClassInfo& StaticClassInfo();

  const UnicodeString& Text() const { return text_; }
  void SetText(const UnicodeString& text);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  const UnicodeString& Hint() const { return hint_; }
  void SetHint(const UnicodeString& hint);

  TActionList* ActionList() const { return actionList_; }
  void SetActionList(TActionList* list);
  int Index() const;

  // Runs OnExecute when the action is enabled and has one; true when it ran.
  virtual bool Execute();
  TNotifyEvent OnExecute;

  void RegisterClient(TControl* control);
  void UnregisterClient(TControl* control);

 private:
  void Changed();
  UnicodeString text_;
  UnicodeString hint_;
  bool enabled_ = true;
  bool visible_ = true;
  int imageIndex_ = -1;
  TActionList* actionList_ = nullptr;
  std::vector<TControl*> clients_;
};
