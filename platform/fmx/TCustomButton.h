#pragma once

#include "fmx/FmxTypes.h"
#include "fmx/TTextControl.h"

class TCustomImageList;

// A push button. "&" in the text marks the access key (Alt+letter presses the button). A click runs
// OnClick (or the bound action) and then, when ModalResult is not mrNone, closes its modal form with it.
class TCustomButton : public TTextControl {
 public:
  explicit TCustomButton(TComponent* AOwner);
  ~TCustomButton() override;
  static const TClassInfo& StaticClassInfo();

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* images);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);

  void Click() override;
  void ActionChanged() override;
  UnicodeString DefaultStyleLookupName() const override;

 protected:
  // Binds the style's parts: the "glyphstyle" part shows the picture of Images at ImageIndex.
  void ApplyStyle() override;
  void TextChanged() override;
  void TextSettingsChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void UpdateIcon();
  TModalResult modalResult_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
  TCustomImageList* images_ = nullptr;
  int imageIndex_ = -1;
};
