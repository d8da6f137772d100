/*
 * Implements a push button on a Qt push button widget. Qt's click signal reaches Click, which runs
 * OnClick or the bound action and then, for a ModalResult other than mrNone, gives that result to
 * the form that holds the button. Cancel adds an Escape shortcut for the button's window, and
 * UpdateIcon chooses the picture from Images, or else from the images of the action's list,
 * whenever the list, the index, the style or the action changes.
 */
#include "fmx/TCustomButton.h"

#include <QPushButton>
#include <QShortcut>

#include "fmx/TAction.h"
#include "fmx/TActionList.h"
#include "fmx/TBitmap.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/TCustomImageList.h"
#include "fmx/private/FmxPrivate.h"
#include "fmx/private/TAlignedPushButton.h"

TCustomButton::TCustomButton(TComponent* AOwner) : TTextControl(AOwner) {
  auto* button = new TAlignedPushButton();
  // Without this, Qt makes a button the default button of a dialog just by giving it focus.
  button->setAutoDefault(false);
  InstallWidget(this, button);
  TextSettings()->SetHorzAlign(TTextAlign::Center);
  // Records the centered text alignment as this button's default settings.
  TextSettings()->StoreAsDefaults();
  QObject::connect(button, &QPushButton::clicked, [this] { Guarded([this] { Click(); }); });
  SetCanFocus(true);
  // A new button is 80 by 22 logical pixels.
  SetBounds(0, 0, 80, 22);
}

TCustomButton::~TCustomButton() = default;

const TClassInfo& TCustomButton::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TCustomButton, TTextControl>("TCustomButton");
    c.Int("ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult, mrNone);
    c.Bool("Default", &TCustomButton::Default, &TCustomButton::SetDefault, false);
    c.Bool("Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel, false);
    c.Reference<TCustomImageList>("Images", &TCustomButton::Images, &TCustomButton::SetImages);
    c.Int("ImageIndex", &TCustomButton::ImageIndex, &TCustomButton::SetImageIndex, -1);
    return c.Info();
  }();
  return info;
}

void TCustomButton::SetDefault(bool value) {
  default_ = value;
  // In a Qt dialog the default button is the one that Enter presses.
  static_cast<QPushButton*>(WidgetOf(this))->setDefault(value);
}

void TCustomButton::SetCancel(bool value) {
  // The early return keeps a second Escape shortcut from being added.
  if (value == cancel_) return;
  cancel_ = value;
  QWidget* w = WidgetOf(this);
  if (value) {
    // The shortcut is a child of the widget named "cancel", so switching Cancel off can find and
    // delete it; WindowShortcut makes Escape work anywhere in the button's window.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    shortcut->setObjectName("cancel");
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [this] {
      // The shortcut fires whatever the button's state, so a disabled or hidden button is checked
      // here and does not click.
      if (AbsoluteEnabled() && Visible()) Guarded([this] { Click(); });
    });
  } else {
    // Deletes nothing when no shortcut is found, as delete of a null pointer does nothing.
    delete w->findChild<QShortcut*>("cancel");
  }
}

void TCustomButton::SetImages(TCustomImageList* images) {
  if (images == images_) return;
  if (images_) RemoveFreeNotification(images_);
  images_ = images;
  // Lets Notification drop the list if it is freed while the button still uses it.
  if (images_) FreeNotification(images_);
  UpdateIcon();
}

void TCustomButton::SetImageIndex(int index) {
  if (index == imageIndex_) return;
  imageIndex_ = index;
  UpdateIcon();
}

void TCustomButton::Click() {
  TTextControl::Click();
  // The click itself has already run; without a form the modal result is dropped.
  if (modalResult_ == mrNone) return;
  if (TCommonCustomForm* form = ParentForm()) form->SetModalResult(modalResult_);
}

void TCustomButton::ActionChanged() {
  TTextControl::ActionChanged();
  // The image index follows the action, but the list stays as set unless Images is empty, when
  // UpdateIcon takes the action list's images.
  if (Action()) SetImageIndex(Action()->ImageIndex());
}

UnicodeString TCustomButton::DefaultStyleLookupName() const {
  return "buttonstyle";
}

void TCustomButton::ApplyStyle() {
  TTextControl::ApplyStyle();
  UpdateIcon();
}

void TCustomButton::TextChanged() {
  static_cast<QPushButton*>(WidgetOf(this))->setText(ToQString(Text()));
}

void TCustomButton::TextSettingsChanged() {
  TTextControl::TextSettingsChanged();
  static_cast<TAlignedPushButton*>(WidgetOf(this))
      ->SetHorzAlignment(ToQtHorzAlignment(TextSettings()->HorzAlign()));
}

void TCustomButton::Notification(TComponent* component, TOperation operation) {
  TTextControl::Notification(component, operation);
  if (operation == TOperation::opRemove && component == images_) {
    images_ = nullptr;
    UpdateIcon();
  }
}

// The icon side is the height less 6 when the height is above 8, else 16: 22 high gives 16, 30
// gives 24, 6 gives 16. An index the list does not hold, such as -1, or an empty picture clears
// the icon.
void TCustomButton::UpdateIcon() {
  auto* button = static_cast<QPushButton*>(WidgetOf(this));
  TCustomImageList* list = images_;
  if (!list && Action() && Action()->ActionList()) list = Action()->ActionList()->Images();
  int side = static_cast<int>(Height() > 8 ? Height() - 6 : 16);
  TBitmap* bitmap = list ? list->Bitmap(TSizeF(side, side), imageIndex_) : nullptr;
  if (bitmap && !bitmap->IsEmpty()) {
    button->setIcon(QIcon(QPixmap::fromImage(bitmap->Impl()->image)));
    button->setIconSize(QSize(side, side));
  } else {
    button->setIcon(QIcon());
  }
}
