/*
 * Implements the visual control: its place and size, the alignment layout of its children, and
 * enabled, visible, focus, hint and cursor state copied onto its Qt widget, plus binding to an
 * action. Position, Margins and Padding report changes through the OnChange callbacks set in the
 * constructor, which move the widget and ask the parent, or the control itself, to realign.
 * Realign runs AlignChildren, which places each aligned child through SetBounds with the child's
 * realigning_ flag set, so the child's own realign request does not loop back into the parent. The
 * widget lives in impl_ and may be null; most setters store the value first and touch the widget
 * only when there is one.
 */
#include "fmx/TControl.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <cmath>

#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/private/FmxPrivate.h"
#include "system/Exception.h"

namespace {

// Pairs each TCursor with the identifier the Cursor property uses in StaticClassInfo; built once,
// on the first call.
const std::vector<std::pair<TCursor, const char*>>& kCursorNames() {
  static const std::vector<std::pair<TCursor, const char*>> names = {{TCursor::Default, "crDefault"},
                                                                     {TCursor::Arrow, "crArrow"},
                                                                     {TCursor::HandPoint, "crHandPoint"},
                                                                     {TCursor::IBeam, "crIBeam"},
                                                                     {TCursor::Wait, "crHourGlass"}};
  return names;
}

// Rounds a logical coordinate to whole widget pixels; std::lround rounds halves away from zero, so
// 2.5 gives 3 and -2.5 gives -3.
int Px(float v) {
  return static_cast<int>(std::lround(v));
}

}  // namespace

// A function-local table: units of other libraries register their classes while the program starts.
const std::vector<std::pair<TAlignLayout, const char*>>& TControl::AlignNames() {
  static const std::vector<std::pair<TAlignLayout, const char*>> names = {
      {TAlignLayout::None, "None"},
      {TAlignLayout::Top, "Top"},
      {TAlignLayout::Left, "Left"},
      {TAlignLayout::Right, "Right"},
      {TAlignLayout::Bottom, "Bottom"},
      {TAlignLayout::MostTop, "MostTop"},
      {TAlignLayout::MostBottom, "MostBottom"},
      {TAlignLayout::MostLeft, "MostLeft"},
      {TAlignLayout::MostRight, "MostRight"},
      {TAlignLayout::Client, "Client"},
      {TAlignLayout::Contents, "Contents"},
      {TAlignLayout::Center, "Center"},
      {TAlignLayout::VertCenter, "VertCenter"},
      {TAlignLayout::HorzCenter, "HorzCenter"}};
  return names;
}

TControl::TControl(TComponent* AOwner)
    : TFmxObject(AOwner),
      impl_(std::make_unique<TControlImpl>()),
      position_(std::make_unique<TPosition>()),
      margins_(std::make_unique<TBounds>()),
      padding_(std::make_unique<TBounds>()) {
  // Runs before any subclass constructor installs its widget.
  EnsureQtApplication();
  // Moving the control moves its widget at once; an aligned control also asks its parent to lay
  // out again, which may put it back where the alignment wants it.
  position_->OnChange = [this] {
    UpdateGeometry();
    if (align_ != TAlignLayout::None) RequestParentRealign();
  };
  // Margins change only how the parent places this control, while padding changes how this control
  // places its own children.
  margins_->OnChange = [this] { RequestParentRealign(); };
  padding_->OnChange = [this] { Realign(); };
}

TControl::~TControl() {
  // Set first: the children and the parent detached below see IsDestroying, so ParentChanged
  // neither hides this widget nor realigns this control once per removed child.
  Destroying();
  // Unregistered so the action no longer calls ActionChanged on this control.
  if (action_) action_->UnregisterClient(this);
  action_ = nullptr;
  // Children stay alive (their owner frees them) but must leave this widget before Qt deletes it.
  while (ChildrenCount() > 0) Children(ChildrenCount() - 1)->SetParent(nullptr);
  // Leaving the parent lets the old parent realign without this control; the widget is not hidden
  // first because the control is destroying.
  if (Parent()) SetParent(nullptr);
  // By now every child widget has been taken out of this widget, so deleting it deletes only this
  // control's own Qt objects.
  delete impl_->widget;
  impl_->widget = nullptr;
}

// Built once on first use; the defaults given here (Enabled true, TabOrder -1, TabStop true,
// Visible true, ShowHint false) match the member initializers in TControl.h.
const TClassInfo& TControl::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TControl, TFmxObject>("TControl");
    c.Reference<TAction>("Action", &TControl::Action, &TControl::SetAction);
    c.Enum("Align", &TControl::Align, &TControl::SetAlign, AlignNames(), TAlignLayout::None);
    c.Bool("CanFocus", &TControl::CanFocus, &TControl::SetCanFocus).Stored = false;
    c.Enum("Cursor", &TControl::Cursor, &TControl::SetCursor, kCursorNames(), TCursor::Default);
    c.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    c.String("Hint", &TControl::Hint, &TControl::SetHint);
    c.Object("Margins", &TControl::Margins);
    c.Object("Padding", &TControl::Padding);
    c.Object("Position", &TControl::Position);
    c.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    c.Int("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder, -1);
    c.Bool("TabStop", &TControl::TabStop, &TControl::SetTabStop, true);
    c.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    c.Float("Width", &TControl::Width, &TControl::SetWidth);
    c.Float("Height", &TControl::Height, &TControl::SetHeight);
    c.Event("OnClick", &TControl::OnClick);
    return c.Info();
  }();
  return info;
}

// Goes through SetBounds so that clamping, Resized and the parent's realign apply just as for a
// full change of bounds.
void TControl::SetWidth(float w) {
  SetBounds(position_->X(), position_->Y(), w, height_);
}

void TControl::SetHeight(float h) {
  SetBounds(position_->X(), position_->Y(), width_, h);
}

// Negative sizes are clamped: SetBounds(10, 5, -3, 20) leaves the control 0 wide and 20 high at
// (10, 5).
void TControl::SetBounds(float x, float y, float w, float h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  bool sized = w != width_ || h != height_;
  width_ = w;
  height_ = h;
  // The position callback is switched off while the point changes, so the widget move and the
  // parent realign run once below with the new size instead of once more with the old size.
  auto saved = position_->OnChange;
  position_->OnChange = nullptr;
  position_->SetPoint(TPointF{x, y});
  position_->OnChange = saved;
  UpdateGeometry();
  // Only a real change of size lays out the children again; a pure move does not.
  if (sized) Resized();
  // Skipped inside AlignChildren, where realigning_ is set for the child being placed.
  if (align_ != TAlignLayout::None) RequestParentRealign();
}

void TControl::SetSizeInternal(float w, float h) {
  SetBounds(position_->X(), position_->Y(), w, h);
}

// For X 10, Y 5 and a size of 80 by 22 the rectangle is (10, 5, 90, 27).
TRectF TControl::BoundsRect() const {
  return TRectF(position_->X(), position_->Y(), position_->X() + width_, position_->Y() + height_);
}

void TControl::SetAlign(TAlignLayout align) {
  if (align == align_) return;
  align_ = align;
  // Also requested when the new value is None, so the siblings can take back the space this
  // control held.
  RequestParentRealign();
}

// EnabledChanged runs after the value is stored; focus leaves a widget that becomes disabled
// before the widget itself is disabled.
void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  EnabledChanged();
  if (!enabled_ && impl_->widget && impl_->widget->hasFocus()) impl_->widget->clearFocus();
  UpdateEnabledState();
  Repaint();
}

// Walks up only through parents that are controls; at the first other kind of parent, such as a
// form, the answer is the control's own value.
bool TControl::AbsoluteEnabled() const {
  if (!enabled_) return false;
  TControl* parent = ParentControl();
  return parent ? parent->AbsoluteEnabled() : true;
}

void TControl::UpdateEnabledState() {
  // Only the control's own value goes to the widget; Qt itself disables the child widgets of a
  // disabled widget.
  if (impl_->widget) impl_->widget->setEnabled(enabled_);
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // A widget is shown only when the control has a parent, since a Qt widget without a parent would
  // show as a window of its own; ParentChanged applies visible_ once the control is attached.
  if (impl_->widget && Parent()) impl_->widget->setVisible(visible_);
  // AlignChildren skips hidden controls, so a change of visibility lets the siblings take or give
  // up the space.
  RequestParentRealign();
}

void TControl::SetTabOrder(int order) {
  // Only stored; nothing here reorders the widgets.
  tabOrder_ = order;
}

void TControl::SetTabStop(bool stop) {
  tabStop_ = stop;
  // A widget with NoFocus (CanFocus off) keeps it; otherwise StrongFocus takes focus by Tab and by
  // click, ClickFocus only by click.
  if (impl_->widget && impl_->widget->focusPolicy() != Qt::NoFocus)
    impl_->widget->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetCanFocus(bool can) {
  canFocus_ = can;
  // CanFocus decides whether the widget can take focus at all; TabStop then decides whether Tab
  // reaches it.
  if (impl_->widget)
    impl_->widget->setFocusPolicy(can ? (tabStop_ ? Qt::StrongFocus : Qt::ClickFocus) : Qt::NoFocus);
}

void TControl::SetFocus() {
  if (!impl_->widget) return;
  // The window is activated only when it is visible, so focusing a control of a hidden window only
  // records focus inside that window.
  if (QWidget* window = impl_->widget->window(); window && window->isVisible()) window->activateWindow();
  impl_->widget->setFocus(Qt::OtherFocusReason);
}

bool TControl::IsFocused() const {
  return impl_->widget && impl_->widget->hasFocus();
}

void TControl::SetHint(const UnicodeString& hint) {
  hint_ = hint;
  // The tooltip holds the hint only while ShowHint is on; otherwise it is empty, though hint_
  // keeps the text for later.
  if (impl_->widget) impl_->widget->setToolTip(showHint_ ? ToQString(hint_) : QString());
}

void TControl::SetShowHint(bool show) {
  showHint_ = show;
  // Reapplies the stored hint so the tooltip follows the new ShowHint value.
  SetHint(hint_);
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (!impl_->widget) return;
  switch (cursor) {
    case TCursor::HandPoint:
      impl_->widget->setCursor(Qt::PointingHandCursor);
      break;
    case TCursor::IBeam:
      impl_->widget->setCursor(Qt::IBeamCursor);
      break;
    case TCursor::Wait:
      impl_->widget->setCursor(Qt::WaitCursor);
      break;
    default:
      // Default and Arrow both unset the widget's cursor, so the widget uses its parent's cursor.
      impl_->widget->unsetCursor();
  }
}

// The old action gets neither its client registration nor its free notification afterwards; the
// new one gets both, and ActionChanged copies its state in. Setting null leaves Enabled and
// Visible at their last copied values.
void TControl::SetAction(TAction* action) {
  if (action == action_) return;
  if (action_) {
    action_->UnregisterClient(this);
    RemoveFreeNotification(action_);
  }
  action_ = action;
  if (action_) {
    action_->RegisterClient(this);
    // Lets Notification clear action_ when the action is freed before this control.
    FreeNotification(action_);
    ActionChanged();
  }
}

void TControl::ActionChanged() {
  if (!action_) return;
  SetEnabled(action_->Enabled());
  SetVisible(action_->Visible());
}

TControl* TControl::ParentControl() const {
  return dynamic_cast<TControl*>(Parent());
}

TCommonCustomForm* TControl::ParentForm() const {
  // Walks through every kind of parent, not only controls, up to the first form.
  for (TFmxObject* p = Parent(); p; p = p->Parent())
    if (auto* form = dynamic_cast<TCommonCustomForm*>(p)) return form;
  return nullptr;
}

void TControl::Click() {
  // An OnClick handler replaces the action: only one of the two runs.
  if (OnClick) {
    OnClick(this);
  } else if (action_) {
    action_->Execute();
  }
}

void TControl::Realign() {
  AlignChildren(this, width_, height_, padding_.get());
}

// The free area starts as the client rectangle less padding, so a 200 by 100 parent with padding 5
// on every side gives (5, 5, 195, 95). Edge-aligned controls take strips off that area in four
// passes, and Client and the centered kinds share what is left. Controls are taken in child order
// within each pass.
void TControl::AlignChildren(TFmxObject* parent, float width, float height, const TBounds* padding) {
  TRectF area(padding->Left(), padding->Top(), width - padding->Right(), height - padding->Bottom());
  std::vector<TControl*> controls;
  for (int i = 0; i < parent->ChildrenCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(parent->Children(i));
    if (c && c->visible_ && c->align_ != TAlignLayout::None) controls.push_back(c);
  }
  auto place = [](TControl* c, TRectF r) {
    TBounds* m = c->margins_.get();
    // Keeps the child's SetBounds from asking this parent to realign again while the parent is
    // placing it; the child's Resized still lays out its own children.
    c->realigning_ = true;
    c->SetBounds(r.Left + m->Left(), r.Top + m->Top(), r.Width() - m->Left() - m->Right(),
                 r.Height() - m->Top() - m->Bottom());
    c->realigning_ = false;
  };
  auto pass = [&](std::initializer_list<TAlignLayout> kinds) {
    for (TControl* c : controls) {
      TAlignLayout a = c->align_;
      if (std::find(kinds.begin(), kinds.end(), a) == kinds.end()) continue;
      TBounds* m = c->margins_.get();
      // The edge strip keeps the control's current height (or width) plus its margins: a Top
      // control 20 high with margins of 2 gets a strip 24 high, is set to (7, 7, 186, 20) in the
      // area above, and area.Top moves from 5 to 29.
      float h = c->height_ + m->Top() + m->Bottom();
      float w = c->width_ + m->Left() + m->Right();
      switch (a) {
        case TAlignLayout::Top:
        case TAlignLayout::MostTop:
          place(c, TRectF(area.Left, area.Top, area.Right, area.Top + h));
          area.Top += h;
          break;
        case TAlignLayout::Bottom:
        case TAlignLayout::MostBottom:
          place(c, TRectF(area.Left, area.Bottom - h, area.Right, area.Bottom));
          area.Bottom -= h;
          break;
        case TAlignLayout::Left:
        case TAlignLayout::MostLeft:
          place(c, TRectF(area.Left, area.Top, area.Left + w, area.Bottom));
          area.Left += w;
          break;
        case TAlignLayout::Right:
        case TAlignLayout::MostRight:
          place(c, TRectF(area.Right - w, area.Top, area.Right, area.Bottom));
          area.Right -= w;
          break;
        default:
          break;
      }
    }
  };
  // The order of the passes decides who spans whom: MostTop and MostBottom span the full width,
  // MostLeft and MostRight fit between them, Top and Bottom fit between the Most sides, and Left
  // and Right fit between Top and Bottom.
  pass({TAlignLayout::MostTop, TAlignLayout::MostBottom});
  pass({TAlignLayout::MostLeft, TAlignLayout::MostRight});
  pass({TAlignLayout::Top, TAlignLayout::Bottom});
  pass({TAlignLayout::Left, TAlignLayout::Right});
  // Runs after all four passes, so these kinds see only the area the edge controls left.
  for (TControl* c : controls) {
    TBounds* m = c->margins_.get();
    float w = c->width_ + m->Left() + m->Right();
    float h = c->height_ + m->Top() + m->Bottom();
    // For an area (5, 29, 195, 95) and a Center control of 50 by 20 without margins, cx is 5 +
    // (190 - 50) / 2 = 75 and cy is 29 + (66 - 20) / 2 = 52; a control larger than the area gets a
    // cx or cy left of or above it.
    float cx = area.Left + (area.Width() - w) / 2;
    float cy = area.Top + (area.Height() - h) / 2;
    switch (c->align_) {
      case TAlignLayout::Client:
        place(c, area);
        break;
      case TAlignLayout::Contents:
        // Contents ignores padding and the edge controls and covers the whole parent.
        place(c, TRectF(0, 0, width, height));
        break;
      case TAlignLayout::Center:
        place(c, TRectF(cx, cy, cx + w, cy + h));
        break;
      case TAlignLayout::VertCenter:
        place(c, TRectF(area.Left, cy, area.Right, cy + h));
        break;
      case TAlignLayout::HorzCenter:
        place(c, TRectF(cx, area.Top, cx + w, area.Bottom));
        break;
      default:
        break;
    }
  }
}

void TControl::RequestParentRealign() {
  // Skipped while this control is being placed by AlignChildren or when it has no parent; a parent
  // that is neither a control nor a form is not asked.
  if (realigning_ || !Parent()) return;
  if (auto* pc = ParentControl()) {
    pc->Realign();
  } else if (auto* form = dynamic_cast<TCommonCustomForm*>(Parent())) {
    form->Realign();
  }
}

void TControl::Repaint() {
  if (impl_->widget) impl_->widget->update();
}

void TControl::BringToFront() {
  if (impl_->widget) impl_->widget->raise();
}

void TControl::EnabledChanged() {}

void TControl::Resized() {
  // A new size changes the area the children are laid out in.
  Realign();
}

void TControl::UpdateGeometry() {
  if (impl_->widget)
    impl_->widget->setGeometry(Px(position_->X()), Px(position_->Y()), Px(width_), Px(height_));
}

// The widget moves into the container widget of the new parent and takes the stored geometry and
// visibility; with no container it is hidden and taken out of its window, unless the control is
// being freed. The old parent realigns without this control unless it is itself being destroyed,
// and the new parent realigns with it.
void TControl::ParentChanged(TFmxObject* oldParent) {
  TFmxObject::ParentChanged(oldParent);
  QWidget* w = WidgetOf(this);
  QWidget* container = Parent() ? ContainerWidgetOf(Parent()) : nullptr;
  if (container) {
    w->setParent(container);
    UpdateGeometry();
    w->setVisible(visible_);
  } else if (w->parentWidget() && !IsDestroying()) {
    // A control being freed takes its widget with it; taking the widget out of its window first would
    // walk the window's whole focus chain once per control.
    w->hide();
    w->setParent(nullptr);
  }
  if (oldParent) {
    if (auto* pc = dynamic_cast<TControl*>(oldParent); pc && !pc->IsDestroying()) pc->Realign();
  }
  RequestParentRealign();
}

void TControl::ChildAdded(TFmxObject*) {}

void TControl::ChildRemoved(TFmxObject*) {
  // Lays out the remaining children without the removed one; adding needs nothing here because the
  // child's ParentChanged asks for the layout.
  Realign();
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TFmxObject::Notification(component, operation);
  // Clears the pointer to an action that is being freed, so no later call reaches it.
  if (operation == TOperation::opRemove && component == action_) action_ = nullptr;
}

void TControl::Loaded() {
  TFmxObject::Loaded();
  // Lays out the children once, after the form reader has set the properties of every component.
  Realign();
}
