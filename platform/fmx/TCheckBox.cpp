/*
 * Backs a check box with a host widget. Toggles from the widget and calls from the program both go
 * through SetIsChecked. It stores checked_, brings the widget into line with its signals blocked,
 * and fires OnChange. Text and word-wrap settings are pushed to the widget when they change.
 */
#include "fmx/TCheckBox.h"

#include <QCheckBox>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"
#include "fmx/private/TWrappingCheckBox.h"

TCheckBox::TCheckBox(TComponent* AOwner) : TTextControl(AOwner) {
  auto* box = new TWrappingCheckBox();
  InstallWidget(this, box);
  // User toggles are routed into SetIsChecked, so OnChange fires exactly as it does for a change
  // made by the program.
  QObject::connect(box, &QCheckBox::toggled, [this](bool on) { Guarded([this, on] { SetIsChecked(on); }); });
  SetCanFocus(true);
  // Sets the default size, 120 by 19.
  SetBounds(0, 0, 120, 19);
}

TCheckBox::~TCheckBox() {
  Destroying();
}

const TClassInfo& TCheckBox::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TCheckBox, TTextControl>("TCheckBox");
    c.Bool("IsChecked", &TCheckBox::IsChecked, &TCheckBox::SetIsChecked, false);
    c.Event("OnChange", &TCheckBox::OnChange);
    return c.Info();
  }();
  return info;
}

void TCheckBox::SetIsChecked(bool checked) {
  // An unchanged value returns early, so no duplicate OnChange fires.
  if (checked == checked_) return;
  checked_ = checked;
  auto* box = static_cast<QCheckBox*>(WidgetOf(this));
  if (box->isChecked() != checked) {
    // Blocking signals keeps setChecked from emitting toggled and calling SetIsChecked again.
    QSignalBlocker block(box);
    box->setChecked(checked);
  }
  // OnChange is suppressed while the component is being destroyed.
  if (OnChange && !IsDestroying()) OnChange(this);
}

UnicodeString TCheckBox::DefaultStyleLookupName() const {
  return "checkboxstyle";
}

void TCheckBox::TextChanged() {
  static_cast<QCheckBox*>(WidgetOf(this))->setText(ToQString(Text()));
}

void TCheckBox::TextSettingsChanged() {
  // The base handling runs first; then the wrap flag is passed to the widget.
  TTextControl::TextSettingsChanged();
  static_cast<TWrappingCheckBox*>(WidgetOf(this))->SetWordWrap(TextSettings()->WordWrap());
}
