#pragma once

#include <memory>
#include <vector>

#include "fmx/FmxTypes.h"
#include "fmx/TBounds.h"
#include "fmx/TClosure.h"
#include "fmx/TFmxObject.h"
#include "fmx/TWindowHandle.h"

class TControl;
class TStream;
class TStyleBook;
struct TFormImpl;

// A top-level window. A form made with `new TForm(owner)` (or CreateNew) starts empty; a form class
// with a form file reads it at the end of its constructor (LoadFormResource). ShowModal runs a nested
// event loop until ModalResult is set (a button with a modal result, Close, the title bar's close).
class TCommonCustomForm : public TFmxObject {
 public:
  explicit TCommonCustomForm(TComponent* AOwner);
  ~TCommonCustomForm() override;
  static const TClassInfo& StaticClassInfo();

  const UnicodeString& Caption() const { return caption_; }
  void SetCaption(const UnicodeString& caption);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  // Width and Height are the outer size, frame and title bar included, as on the framework: the frame the
  // window manager reports, or Windows 10's when it reports none. A size given through them stays the
  // outer size, and the client area follows the frame; ClientWidth and ClientHeight (what form files
  // give) set the client area itself.
  int Width() const;
  int Height() const;
  void SetWidth(int w);
  void SetHeight(int h);
  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetLeft(int x);
  void SetTop(int y);
  TFormPosition Position() const { return position_; }
  void SetPosition(TFormPosition position) { position_ = position; }
  TFmxFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFmxFormBorderStyle style);
  TBounds* Padding() const { return padding_.get(); }
  TStyleBook* StyleBook() const { return styleBook_; }
  void SetStyleBook(TStyleBook* book);

  bool Visible() const;
  void SetVisible(bool visible);
  void Show();
  void Hide();
  // Asks OnClose; caNone keeps the window. A modal form ends its modal show with mrCancel.
  void Close();
  // Shows the form modally and returns the modal result once the form closed.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result);
  bool IsModal() const { return modalDepth_ > 0; }
  bool Active() const;
  // Frees the form once control is back in the event loop.
  void Release();

  TControl* ActiveControl() const;
  void SetActiveControl(TControl* control);
  TControl* Focused() const { return ActiveControl(); }
  TWindowHandle* Handle() const;

  // Reads the form file embedded under the class name in capitals ("TFORM4"), then runs OnCreate.
  void LoadFormResource();
  // The same from a text or a stream; sourceName names it in error messages.
  void LoadFromText(const UnicodeString& text, const UnicodeString& sourceName);
  void LoadFromStream(TStream* stream, const UnicodeString& sourceName);

  void Realign();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;

  TFormImpl* Impl() const { return impl_.get(); }
  // How many forms exist; a test checks that none is left over.
  static int InstanceCount();

  // Called by the window: the user asked to close it (title bar, window manager).
  void WindowCloseRequested();
  void WindowActivated();
  void WindowDeactivated();
  void WindowResized(int w, int h);
  // The window manager reported a new frame for the window.
  void WindowFrameReported();

 protected:
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoClose(TCloseAction& action);
  void ChildAdded(TFmxObject* child) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool CloseModal();
  // The client size from the outer size where that was given, under the frame the window has now.
  void ApplyOuterSize();
  void ApplyClientSize(int w, int h);
  void UpdateWindowFlags();
  void PlaceOnScreen();
  // The controls in the order Tab visits them: by TabOrder within each parent, a parent before its children.
  std::vector<TControl*> TabOrderChain();
  void UpdateTabOrder(const std::vector<TControl*>& chain);
  void FocusFirstInTabOrder(const std::vector<TControl*>& chain);

  std::unique_ptr<TFormImpl> impl_;
  std::unique_ptr<TBounds> padding_;
  std::unique_ptr<TWinWindowHandle> handle_;
  UnicodeString caption_;
  int clientWidth_ = 640;
  int clientHeight_ = 480;
  // The outer size given through Width and Height, or -1 while the client size was given.
  int outerWidth_ = -1;
  int outerHeight_ = -1;
  int left_ = 0;
  int top_ = 0;
  TFormPosition position_ = TFormPosition::DefaultPosOnly;
  TFmxFormBorderStyle borderStyle_ = TFmxFormBorderStyle::Sizeable;
  TModalResult modalResult_ = mrNone;
  int modalDepth_ = 0;
  bool placed_ = false;
  TStyleBook* styleBook_ = nullptr;
};
