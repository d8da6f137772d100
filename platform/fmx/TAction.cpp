/*
 * An action holds text, enabled, visible, image index and hint, belongs to at most one action
 * list, and keeps the controls that use it. Each property change is passed on to those controls
 * through Changed.
 */
#include "fmx/TAction.h"

#include <algorithm>

#include "fmx/TActionList.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TControl.h"

TAction::TAction(TComponent* AOwner) : TComponent(AOwner) {}

TAction::~TAction() {
  Destroying();
  SetActionList(nullptr);
  std::vector<TControl*> clients;
  // The list is swapped out first, so whatever a client's SetAction does to clients_ touches the
  // emptied member and not the vector being walked.
  clients.swap(clients_);
  for (TControl* c : clients) c->SetAction(nullptr);
}

const TClassInfo& TAction::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TAction, TComponent>("TAction");
    c.String("Text", &TAction::Text, &TAction::SetText);
    c.Bool("Enabled", &TAction::Enabled, &TAction::SetEnabled, true);
    c.Bool("Visible", &TAction::Visible, &TAction::SetVisible, true);
    c.Int("ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex, -1);
    c.String("Hint", &TAction::Hint, &TAction::SetHint);
    c.Event("OnExecute", &TAction::OnExecute);
    return c.Info();
  }();
  return info;
}

void TAction::SetText(const UnicodeString& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
}

void TAction::SetEnabled(bool enabled) {
  // Equal values return early, so clients hear ActionChanged only on a real change.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TAction::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

void TAction::SetImageIndex(int index) {
  if (index == imageIndex_) return;
  imageIndex_ = index;
  Changed();
}

void TAction::SetHint(const UnicodeString& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Changed();
}

void TAction::SetActionList(TActionList* list) {
  if (list == actionList_) return;
  // Leaving the old list before joining the new one keeps the action in at most one list.
  if (actionList_) actionList_->RemoveAction(this);
  actionList_ = list;
  if (actionList_) actionList_->AddAction(this);
}

int TAction::Index() const {
  if (!actionList_) return -1;
  for (int i = 0; i < actionList_->ActionCount(); ++i)
    if (actionList_->Actions(i) == this) return i;
  return -1;
}

bool TAction::Execute() {
  // A disabled action, or one without a handler, is not run and reports false.
  if (!enabled_ || !OnExecute) return false;
  OnExecute(this);
  return true;
}

void TAction::RegisterClient(TControl* control) {
  if (std::find(clients_.begin(), clients_.end(), control) == clients_.end()) clients_.push_back(control);
}

void TAction::UnregisterClient(TControl* control) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), control), clients_.end());
}

void TAction::Changed() {
  // A copy is walked so that clients may register or unregister while they are being told.
  std::vector<TControl*> clients = clients_;
  for (TControl* c : clients) c->ActionChanged();
}
