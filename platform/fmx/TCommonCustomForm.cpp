/*
 * Binds each form to a Qt top-level window, TFormWindow, which passes close, activation, resize
 * and frame-report events back to the form. The form keeps its client size, optional outer size,
 * position and border style in fields and pushes them to the window. The outer size adds a frame
 * taken from this window's report, from the last report of any window, or from kWindows10Frame.
 * Show applies styles, tab order and first focus. ShowModal runs nested QEventLoops stacked in the
 * impl and quits the innermost one when SetModalResult gets a result. Close and the title bar's
 * close button both pass through OnClose.
 */
#include "fmx/TCommonCustomForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "fmx/TApplication.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TControl.h"
#include "fmx/TFormReader.h"
#include "fmx/TStyleBook.h"
#include "fmx/TStyledControl.h"
#include "fmx/private/FmxPrivate.h"
#include "system/Exception.h"
#include "winapi/Resources.h"

// The form's top-level window: hands the window system's requests to the form.
class TFormWindow : public QWidget {
 public:
  // The form deletes this window in its destructor, so form_ stays valid for as long as the window
  // exists.
  explicit TFormWindow(TCommonCustomForm* form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The form decides (OnClose); the window never closes on its own.
    event->ignore();
    Guarded([this] { form_->WindowCloseRequested(); });
  }
  bool event(QEvent* event) override {
    // The event is consumed here with true; QWidget never sees it.
    if (event->type() == kFrameReportedEvent) {
      Guarded([this] { form_->WindowFrameReported(); });
      return true;
    }
    // The role names the form, so tools outside the program can tell apart pages that share a caption.
    if (event->type() == QEvent::Show) setWindowRole(ToQString(form_->Name()));
    // Activation is reported to the form and then still passed to QWidget::event, so Qt's own
    // handling runs too.
    if (event->type() == QEvent::WindowActivate) {
      Guarded([this] { form_->WindowActivated(); });
    } else if (event->type() == QEvent::WindowDeactivate) {
      Guarded([this] { form_->WindowDeactivated(); });
    }
    return QWidget::event(event);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // Resizes the form made through ApplyClientSize arrive here as well; WindowResized ignores a
    // size it already holds.
    form_->WindowResized(width(), height());
  }

 private:
  TCommonCustomForm* form_;
};

QWidget* FormWidgetOf(const TCommonCustomForm* form) {
  return form->Impl()->window;
}

TWinWindowHandle* WindowHandleToPlatform(TWindowHandle* handle) {
  // Null when the handle is not a Windows-style handle.
  return dynamic_cast<TWinWindowHandle*>(handle);
}

HWND FormToHWND(TCommonCustomForm* form) {
  // Calling Handle() creates the native window if it does not exist yet.
  TWinWindowHandle* h = form ? WindowHandleToPlatform(form->Handle()) : nullptr;
  return h ? h->Wnd : nullptr;
}

namespace {

const std::vector<std::pair<TFormPosition, const char*>>& kPositionNames() {
  static const std::vector<std::pair<TFormPosition, const char*>> names = {
      {TFormPosition::Designed, "Designed"},
      {TFormPosition::Default, "Default"},
      {TFormPosition::DefaultPosOnly, "DefaultPosOnly"},
      {TFormPosition::DefaultSizeOnly, "DefaultSizeOnly"},
      {TFormPosition::ScreenCenter, "ScreenCenter"},
      {TFormPosition::DesktopCenter, "DesktopCenter"},
      {TFormPosition::MainFormCenter, "MainFormCenter"},
      {TFormPosition::OwnerFormCenter, "OwnerFormCenter"}};
  return names;
}

const std::vector<std::pair<TFmxFormBorderStyle, const char*>>& kBorderNames() {
  static const std::vector<std::pair<TFmxFormBorderStyle, const char*>> names = {
      {TFmxFormBorderStyle::None, "None"},
      {TFmxFormBorderStyle::Single, "Single"},
      {TFmxFormBorderStyle::Sizeable, "Sizeable"},
      {TFmxFormBorderStyle::ToolWindow, "ToolWindow"},
      {TFmxFormBorderStyle::SizeToolWin, "SizeToolWin"}};
  return names;
}

// Depth-first, each control before its own children; a child that is not a TControl is skipped
// along with everything below it.
void ForEachControl(TFmxObject* parent, const std::function<void(TControl*)>& visit) {
  for (int i = 0; i < parent->ChildrenCount(); ++i) {
    if (auto* c = dynamic_cast<TControl*>(parent->Children(i))) {
      visit(c);
      ForEachControl(c, visit);
    }
  }
}

// Counts forms that were constructed and not yet destroyed.
int liveForms = 0;

// The frame the window manager reported last, for any window: the best guess for a window not yet shown.
std::optional<TWindowFrame>& LastReportedFrame() {
  static std::optional<TWindowFrame> frame;
  return frame;
}

// The visible form window that shows form modally: the active one, else its owner's; or null.
QWidget* ShowingWindowOf(const TCommonCustomForm* form) {
  QWidget* own = FormWidgetOf(form);
  // Only a visible form window other than this one counts; plain Qt windows and hidden forms are
  // passed over.
  auto isOtherForm = [own](QWidget* w) {
    return w != nullptr && w != own && w->isVisible() && dynamic_cast<TFormWindow*>(w) != nullptr;
  };
  if (QWidget* active = QApplication::activeWindow(); isOtherForm(active)) return active;
  auto* owner = dynamic_cast<TCommonCustomForm*>(form->Owner());
  if (owner != nullptr && isOtherForm(FormWidgetOf(owner))) return FormWidgetOf(owner);
  return nullptr;
}

TWindowFrame FrameOf(const TCommonCustomForm* form) {
  // The order of choice is: no frame for a borderless form, then this window's own report, then
  // the last report from any window, then the constant.
  if (form->BorderStyle() == TFmxFormBorderStyle::None) return TWindowFrame{};
  if (form->Impl()->reportedFrame) return *form->Impl()->reportedFrame;
  if (LastReportedFrame()) return *LastReportedFrame();
  return kWindows10Frame;
}

}  // namespace

int TCommonCustomForm::InstanceCount() {
  return liveForms;
}

TCommonCustomForm::TCommonCustomForm(TComponent* AOwner)
    : TFmxObject(AOwner), impl_(std::make_unique<TFormImpl>()), padding_(std::make_unique<TBounds>()) {
  // The Qt application must exist before the first QWidget is made.
  EnsureQtApplication();
  impl_->window = new TFormWindow(this);
  impl_->window->resize(clientWidth_, clientHeight_);
  // Any change to Padding re-aligns the children within the client area.
  padding_->OnChange = [this] { Realign(); };
  ++liveForms;
}

TCommonCustomForm::~TCommonCustomForm() {
  Destroying();
  if (OnDestroy) Guarded([this] { OnDestroy(this); });
  // Each nested modal loop of this form is asked to quit.
  for (QEventLoop* loop : impl_->loops) loop->quit();
  // The controls go first, while the window they sit in still exists.
  DestroyComponents();
  while (ChildrenCount() > 0) Children(ChildrenCount() - 1)->SetParent(nullptr);
  // The application is told before the window is deleted.
  if (Application) Application->FormDestroyed(this);
  delete impl_->window;
  impl_->window = nullptr;
  --liveForms;
}

const TClassInfo& TCommonCustomForm::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TCommonCustomForm, TFmxObject>("TCommonCustomForm");
    c.String("Caption", &TCommonCustomForm::Caption, &TCommonCustomForm::SetCaption);
    c.Int("ClientWidth", &TCommonCustomForm::ClientWidth, &TCommonCustomForm::SetClientWidth);
    c.Int("ClientHeight", &TCommonCustomForm::ClientHeight, &TCommonCustomForm::SetClientHeight);
    c.Int("Left", &TCommonCustomForm::Left, &TCommonCustomForm::SetLeft);
    c.Int("Top", &TCommonCustomForm::Top, &TCommonCustomForm::SetTop);
    // The defaults given here match the field initialisers, DefaultPosOnly and Sizeable.
    c.Enum("Position", &TCommonCustomForm::Position, &TCommonCustomForm::SetPosition, kPositionNames(),
           TFormPosition::DefaultPosOnly);
    c.Enum("BorderStyle", &TCommonCustomForm::BorderStyle, &TCommonCustomForm::SetBorderStyle, kBorderNames(),
           TFmxFormBorderStyle::Sizeable);
    c.Object("Padding", &TCommonCustomForm::Padding);
    c.Reference<TStyleBook>("StyleBook", &TCommonCustomForm::StyleBook, &TCommonCustomForm::SetStyleBook);
    c.Event("OnCreate", &TCommonCustomForm::OnCreate);
    c.Event("OnDestroy", &TCommonCustomForm::OnDestroy);
    c.Event("OnShow", &TCommonCustomForm::OnShow);
    c.Event("OnHide", &TCommonCustomForm::OnHide);
    c.Event("OnActivate", &TCommonCustomForm::OnActivate);
    c.Event("OnDeactivate", &TCommonCustomForm::OnDeactivate);
    c.Event("OnClose", &TCommonCustomForm::OnClose);
    return c.Info();
  }();
  return info;
}

void TCommonCustomForm::SetCaption(const UnicodeString& caption) {
  caption_ = caption;
  impl_->window->setWindowTitle(ToQString(caption));
}

void TCommonCustomForm::SetClientWidth(int w) {
  // Clearing the outer width makes the client width the one to keep when a frame is reported
  // later; a negative value becomes 0.
  outerWidth_ = -1;
  ApplyClientSize(std::max(0, w), clientHeight_);
}

void TCommonCustomForm::SetClientHeight(int h) {
  outerHeight_ = -1;
  ApplyClientSize(clientWidth_, std::max(0, h));
}

int TCommonCustomForm::Width() const {
  // With the client width at 640 and a frame whose Width() is 16, this returns 656.
  return clientWidth_ + FrameOf(this).Width();
}

int TCommonCustomForm::Height() const {
  return clientHeight_ + FrameOf(this).Height();
}

void TCommonCustomForm::SetWidth(int w) {
  // The outer size is kept and the client size is derived from it: SetWidth(800) with a 16 frame
  // gives a client width of 784, and SetWidth(10) gives 0.
  outerWidth_ = std::max(0, w);
  ApplyOuterSize();
}

void TCommonCustomForm::SetHeight(int h) {
  outerHeight_ = std::max(0, h);
  ApplyOuterSize();
}

void TCommonCustomForm::ApplyOuterSize() {
  const TWindowFrame frame = FrameOf(this);
  // Each axis is handled on its own; an axis without an outer size keeps its client size.
  ApplyClientSize(outerWidth_ >= 0 ? std::max(0, outerWidth_ - frame.Width()) : clientWidth_,
                  outerHeight_ >= 0 ? std::max(0, outerHeight_ - frame.Height()) : clientHeight_);
}

void TCommonCustomForm::ApplyClientSize(int w, int h) {
  clientWidth_ = w;
  clientHeight_ = h;
  // The size is set before UpdateWindowFlags, which pins a fixed-size window to the new client
  // size, and before Realign lays the controls out in it.
  impl_->window->resize(clientWidth_, clientHeight_);
  UpdateWindowFlags();
  Realign();
}

void TCommonCustomForm::SetLeft(int x) {
  left_ = x;
  impl_->window->move(left_, top_);
}

void TCommonCustomForm::SetTop(int y) {
  top_ = y;
  impl_->window->move(left_, top_);
}

void TCommonCustomForm::SetBorderStyle(TFmxFormBorderStyle style) {
  borderStyle_ = style;
  // A window without a border has no frame: its outer size is its client size.
  ApplyOuterSize();
}

void TCommonCustomForm::UpdateWindowFlags() {
  const TFmxFormBorderStyle style = borderStyle_;
  QWidget* w = impl_->window;
  // Single, ToolWindow and None cannot be resized by the user; the other styles get the size
  // limits lifted.
  bool fixed = style == TFmxFormBorderStyle::Single || style == TFmxFormBorderStyle::ToolWindow ||
               style == TFmxFormBorderStyle::None;
  if (fixed) {
    w->setFixedSize(clientWidth_, clientHeight_);
  } else {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  bool wasVisible = w->isVisible();
  // Shown modally by another form, the window is a dialog of that form's window: X11 window managers
  // honour the transient-for hint only for dialogs. Shown by no visible form (the licence-language page
  // after the hidden install-mode page), it stays a window of its own with its task bar entry.
  Qt::WindowFlags flags = impl_->showingWindow ? Qt::Dialog : Qt::Window;
  // A dialog keeps the title bar buttons the window had.
  if (impl_->showingWindow)
    flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
             Qt::WindowCloseButtonHint;
  if (style == TFmxFormBorderStyle::None) flags |= Qt::FramelessWindowHint;
  if (style == TFmxFormBorderStyle::ToolWindow || style == TFmxFormBorderStyle::SizeToolWin)
    flags |= Qt::Tool;
  // setWindowFlags hides a visible widget, so it is shown again afterwards; when the flags are
  // unchanged the call is skipped so the window does not flicker.
  if (w->windowFlags() != flags) {
    w->setWindowFlags(flags);
    if (wasVisible) w->show();
  }
}

void TCommonCustomForm::SetStyleBook(TStyleBook* book) {
  // The old book's notification is removed, and the new book's is registered so that Notification
  // can clear styleBook_ if the book is destroyed.
  if (styleBook_) RemoveFreeNotification(styleBook_);
  styleBook_ = book;
  if (styleBook_) FreeNotification(styleBook_);
}

bool TCommonCustomForm::Visible() const {
  // The window is null once the destructor has deleted it.
  return impl_->window && impl_->window->isVisible();
}

void TCommonCustomForm::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

void TCommonCustomForm::Show() {
  // The window is placed only on the first Show; after that, moves made by the user or through
  // SetLeft/SetTop are kept.
  UpdateWindowFlags();
  if (!placed_) PlaceOnScreen();
  ForEachControl(this, [](TControl* c) {
    if (auto* s = dynamic_cast<TStyledControl*>(c)) s->ApplyStyleLookup();
  });
  Realign();
  const std::vector<TControl*> chain = TabOrderChain();
  UpdateTabOrder(chain);
  bool wasVisible = impl_->window->isVisible();
  // The framework's first focus, which an activation handler may then move.
  if (!wasVisible && !impl_->window->focusWidget()) FocusFirstInTabOrder(chain);
  impl_->window->show();
  impl_->window->raise();
  impl_->window->activateWindow();
  // OnShow runs only when the form goes from hidden to shown, not when an already visible form is
  // raised again.
  if (!wasVisible) DoShow();
}

void TCommonCustomForm::Hide() {
  // OnHide runs only when the window was actually visible.
  if (!impl_->window->isVisible()) return;
  impl_->window->hide();
  if (OnHide) OnHide(this);
}

void TCommonCustomForm::Close() {
  // Here a modal form only sets mrCancel; OnClose is asked later by CloseModal, once ShowModal's
  // loop returns.
  if (IsModal()) {
    SetModalResult(mrCancel);
    return;
  }
  // When OnClose leaves the action alone, the form is hidden.
  TCloseAction action = caHide;
  DoClose(action);
  switch (action) {
    case caNone:
      return;
    case caFree:
      Hide();
      Release();
      break;
    case caMinimize:
      impl_->window->showMinimized();
      return;
    default:
      Hide();
  }
  // Closing the main form by hiding or freeing it ends the application; caNone and caMinimize
  // return before this point.
  if (Application && Application->MainForm() == this) Application->Terminate();
}

TModalResult TCommonCustomForm::ShowModal() {
  modalResult_ = mrNone;
  // This is a counter rather than a flag, so IsModal stays true through nested ShowModal calls on
  // the same form.
  ++modalDepth_;
  // A modal form belongs to the form that showed it: the window manager keeps it above that form and
  // gives it no task bar entry of its own.
  impl_->showingWindow = ShowingWindowOf(this);
  UpdateWindowFlags();
  impl_->window->setWindowModality(Qt::ApplicationModal);
  if (impl_->showingWindow) {
    // winId forces the native window into existence, so windowHandle() is not null for
    // setTransientParent.
    impl_->window->winId();
    impl_->window->windowHandle()->setTransientParent(impl_->showingWindow->windowHandle());
  }
  Show();
  QEventLoop loop;
  impl_->loops.push_back(&loop);
  for (;;) {
    // A result set before the loop starts (in OnShow, for example) skips exec altogether.
    if (modalResult_ == mrNone && !(Application && Application->Terminated())) loop.exec();
    if (Application && Application->Terminated() && modalResult_ == mrNone) modalResult_ = mrCancel;
    // When OnClose answers caNone, CloseModal clears the result and the loop waits again: Close,
    // then caNone, then mrNone, then exec.
    if (modalResult_ != mrNone && CloseModal()) break;
  }
  impl_->loops.pop_back();
  --modalDepth_;
  Hide();
  // The form goes back to non-modal; with showingWindow cleared, the next Show's UpdateWindowFlags
  // turns it back into a plain Qt::Window.
  impl_->window->setWindowModality(Qt::NonModal);
  if (QWindow* handle = impl_->window->windowHandle()) handle->setTransientParent(nullptr);
  impl_->showingWindow = nullptr;
  return modalResult_;
}

bool TCommonCustomForm::CloseModal() {
  // CloseModal returns false and resets the result to mrNone when OnClose answers caNone; any
  // other action accepts the close.
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) {
    modalResult_ = mrNone;
    return false;
  }
  return true;
}

void TCommonCustomForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  // Only the innermost loop is quit; mrNone is stored without waking anything.
  if (result != mrNone && !impl_->loops.empty()) impl_->loops.back()->quit();
}

bool TCommonCustomForm::Active() const {
  return impl_->window->isActiveWindow();
}

void TCommonCustomForm::Release() {
  // Calling it more than once schedules just one delete.
  if (impl_->released) return;
  impl_->released = true;
  // The window lives as long as the form: a form freed by its owner before the loop comes back is not
  // freed again.
  QPointer<QWidget> window = impl_->window;
  // The zero-delay timer runs once control is back in the event loop; if the form was deleted
  // before then, its destructor deleted the window and the QPointer is null.
  QTimer::singleShot(0, QApplication::instance(), [this, window] {
    if (window) delete this;
  });
}

TControl* TCommonCustomForm::ActiveControl() const {
  // Every control is compared, so if several controls share the focus widget the last one found
  // wins; focus on a widget that belongs to no control gives null.
  QWidget* focus = impl_->window->focusWidget();
  if (!focus) return nullptr;
  TControl* found = nullptr;
  ForEachControl(const_cast<TCommonCustomForm*>(this), [&](TControl* c) {
    if (c->Impl()->widget == focus) found = c;
  });
  return found;
}

void TCommonCustomForm::SetActiveControl(TControl* control) {
  if (control) control->SetFocus();
}

TWindowHandle* TCommonCustomForm::Handle() const {
  auto* self = const_cast<TCommonCustomForm*>(this);
  // The handle is made on first use and then reused; winId creates the native window if needed.
  if (!self->handle_)
    self->handle_ = std::make_unique<TWinWindowHandle>(reinterpret_cast<HWND>(impl_->window->winId()));
  return handle_.get();
}

void TCommonCustomForm::LoadFormResource() {
  UnicodeString name = ClassName().UpperCase();
  // The resource is looked up as RT_RCDATA under the upper-cased class name and its bytes are read
  // as UTF-8; a missing resource raises EResNotFound.
  auto data = FindResourceData(name.View(), RT_RCDATA);
  if (!data) throw EResNotFound(UnicodeString("Resource ") + name + " not found");
  std::string text(reinterpret_cast<const char*>(data->data()), data->size());
  LoadFromText(UnicodeString::FromUtf8(text), name);
}

void TCommonCustomForm::LoadFromText(const UnicodeString& text, const UnicodeString& sourceName) {
  TFormReader::ReadRoot(this, text, sourceName);
  // OnCreate runs only after every property and handler in the text has been read.
  DoCreate();
}

void TCommonCustomForm::LoadFromStream(TStream* stream, const UnicodeString& sourceName) {
  LoadFromText(TFormReader::TextOf(stream), sourceName);
}

void TCommonCustomForm::Realign() {
  TControl::AlignChildren(this, clientWidth_, clientHeight_, padding_.get());
}

void TCommonCustomForm::WindowCloseRequested() {
  Close();
}

void TCommonCustomForm::WindowActivated() {
  if (OnActivate) OnActivate(this);
}

void TCommonCustomForm::WindowDeactivated() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCommonCustomForm::WindowResized(int w, int h) {
  // This filters out the echo of the form's own resize calls.
  if (w == clientWidth_ && h == clientHeight_) return;
  clientWidth_ = w;
  clientHeight_ = h;
  // Resized by the user or the window manager: the new size is the one to keep.
  const TWindowFrame frame = FrameOf(this);
  // Only axes that were given an outer size are updated: outer width 800 with a 16 frame and a
  // user resize to a client width of 900 gives 916.
  if (outerWidth_ >= 0) outerWidth_ = w + frame.Width();
  if (outerHeight_ >= 0) outerHeight_ = h + frame.Height();
  Realign();
}

void TCommonCustomForm::WindowFrameReported() {
  std::optional<TWindowFrame> reported = ReportedFrame(impl_->window);
  // No report, or the same frame again, changes nothing.
  if (!reported || reported == impl_->reportedFrame) return;
  impl_->reportedFrame = reported;
  // A borderless window's report is not kept as the guess for other windows.
  if (borderStyle_ != TFmxFormBorderStyle::None) LastReportedFrame() = reported;
  // With the frame now known, the client area is recomputed from any outer size that was given.
  ApplyOuterSize();
}

void TCommonCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCommonCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCommonCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TCommonCustomForm::ChildAdded(TFmxObject* child) {
  TFmxObject::ChildAdded(child);
  // Each new child is laid out as soon as it is added.
  Realign();
}

void TCommonCustomForm::Notification(TComponent* component, TOperation operation) {
  TFmxObject::Notification(component, operation);
  if (operation == TOperation::opRemove && component == styleBook_) styleBook_ = nullptr;
}

void TCommonCustomForm::PlaceOnScreen() {
  placed_ = true;
  QWidget* w = impl_->window;
  QRect area;
  TCommonCustomForm* over = nullptr;
  // Centering on the main form or the owner works only while that form is visible, and never on
  // this form itself; otherwise it falls back to the primary screen's available area.
  if (position_ == TFormPosition::MainFormCenter && Application) over = Application->MainForm();
  if (position_ == TFormPosition::OwnerFormCenter) over = dynamic_cast<TCommonCustomForm*>(Owner());
  if (over && over != this && over->Visible()) {
    area = over->impl_->window->geometry();
  } else if (position_ == TFormPosition::ScreenCenter || position_ == TFormPosition::DesktopCenter ||
             position_ == TFormPosition::MainFormCenter || position_ == TFormPosition::OwnerFormCenter) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  }
  // Other positions leave the area invalid and keep left_ and top_; centering uses the outer size,
  // so an area at x 0 and 1920 wide with Width() 656 gives left 632.
  if (area.isValid()) {
    left_ = area.x() + (area.width() - Width()) / 2;
    top_ = area.y() + (area.height() - Height()) / 2;
  }
  w->move(left_, top_);
}

std::vector<TControl*> TCommonCustomForm::TabOrderChain() {
  std::vector<TControl*> chain;
  std::function<void(TFmxObject*)> walk = [&](TFmxObject* parent) {
    std::vector<TControl*> controls;
    for (int i = 0; i < parent->ChildrenCount(); ++i)
      if (auto* c = dynamic_cast<TControl*>(parent->Children(i))) controls.push_back(c);
    std::stable_sort(controls.begin(), controls.end(), [](TControl* a, TControl* b) {
      // The cast to unsigned sorts a negative TabOrder, such as -1, after every non-negative one;
      // stable_sort keeps controls with equal TabOrder in child order.
      unsigned ka = static_cast<unsigned>(a->TabOrder());
      unsigned kb = static_cast<unsigned>(b->TabOrder());
      return ka < kb;
    });
    for (TControl* c : controls) {
      chain.push_back(c);
      walk(c);
    }
  };
  walk(this);
  return chain;
}

void TCommonCustomForm::UpdateTabOrder(const std::vector<TControl*>& chain) {
  // Consecutive controls are linked in pairs; a chain of fewer than two controls sets nothing.
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(WidgetOf(chain[i - 1]), WidgetOf(chain[i]));
}

void TCommonCustomForm::FocusFirstInTabOrder(const std::vector<TControl*>& chain) {
  for (TControl* c : chain) {
    bool shown = true;
    // A control counts as shown only if it and every parent control up the chain are visible.
    for (TControl* p = c; p && shown; p = p->ParentControl()) shown = p->Visible();
    // The first control passing every check takes focus; if none passes, focus is left alone.
    if (shown && c->AbsoluteEnabled() && c->CanFocus() && c->TabStop()) {
      WidgetOf(c)->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}
