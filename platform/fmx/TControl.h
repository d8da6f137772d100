#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "fmx/FmxTypes.h"
#include "fmx/TBounds.h"
#include "fmx/TClosure.h"
#include "fmx/TFmxObject.h"
#include "fmx/TPosition.h"

struct TControlImpl;
class TAction;
class TCommonCustomForm;

// A visual object. Place and size are logical pixels within the parent; the control's Qt widget follows
// them. Align places the control by the parent's alignment rules instead.
class TControl : public TFmxObject {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  static const TClassInfo& StaticClassInfo();
  // The identifiers of TAlignLayout as the form files write them.
  static const std::vector<std::pair<TAlignLayout, const char*>>& AlignNames();

  TPosition* Position() const { return position_.get(); }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetWidth(float w);
  void SetHeight(float h);
  void SetBounds(float x, float y, float w, float h);
  TRectF BoundsRect() const;

  TAlignLayout Align() const { return align_; }
  void SetAlign(TAlignLayout align);
  TBounds* Margins() const { return margins_.get(); }
  TBounds* Padding() const { return padding_.get(); }

  // The control's own value; a disabled parent disables its children all the same (AbsoluteEnabled).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool AbsoluteEnabled() const;
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool stop);
  bool CanFocus() const { return canFocus_; }
  void SetCanFocus(bool can);
  void SetFocus();
  bool IsFocused() const;
  const UnicodeString& Hint() const { return hint_; }
  void SetHint(const UnicodeString& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  TAction* Action() const { return action_; }
  void SetAction(TAction* action);

  // The parent when it is a control, else null.
  TControl* ParentControl() const;
  // The form that holds the control, or null.
  TCommonCustomForm* ParentForm() const;

  // Runs OnClick, or the action when no other click handler is set.
  virtual void Click();
  TNotifyEvent OnClick;

  // Lays out the children by their Align.
  void Realign();
  // Places the visible aligned controls among the children of parent inside a client area.
  static void AlignChildren(TFmxObject* parent, float width, float height, const TBounds* padding);
  void Repaint();
  void BringToFront();

  // Called by a bound action when its properties changed.
  virtual void ActionChanged();

  TControlImpl* Impl() const { return impl_.get(); }

 protected:
  // The enabled-changed notification of the Enabled setter: runs only when the value really changes,
  // after the value is stored.
  virtual void EnabledChanged();
  virtual void Resized();
  void ParentChanged(TFmxObject* oldParent) override;
  void ChildAdded(TFmxObject* child) override;
  void ChildRemoved(TFmxObject* child) override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  // Sets the size from the content (AutoSize) without disturbing the caller's explicit size.
  void SetSizeInternal(float w, float h);

 private:
  void UpdateGeometry();
  void RequestParentRealign();
  void UpdateEnabledState();

  std::unique_ptr<TControlImpl> impl_;
  std::unique_ptr<TPosition> position_;
  std::unique_ptr<TBounds> margins_;
  std::unique_ptr<TBounds> padding_;
  float width_ = 0;
  float height_ = 0;
  TAlignLayout align_ = TAlignLayout::None;
  bool enabled_ = true;
  bool visible_ = true;
  int tabOrder_ = -1;
  bool tabStop_ = true;
  bool canFocus_ = false;
  bool showHint_ = false;
  bool realigning_ = false;
  UnicodeString hint_;
  TCursor cursor_ = TCursor::Default;
  TAction* action_ = nullptr;
};
