/*
 * Backs the radio button with a Qt radio button whose own exclusivity is off, so grouping is done
 * here. A user click forces the widget checked and goes through SetIsChecked(true). SetIsChecked
 * updates the widget with its signals blocked, then unchecks every sibling under the same parent
 * whose group name matches, ignoring case. It runs OnChange last.
 */
#include "fmx/TRadioButton.h"

#include <QRadioButton>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TRadioButton::TRadioButton(TComponent* AOwner) : TTextControl(AOwner) {
  auto* radio = new QRadioButton();
  // The group rule is ours (same parent, same group name), not Qt's.
  radio->setAutoExclusive(false);
  InstallWidget(this, radio);
  QObject::connect(radio, &QRadioButton::clicked, [this, radio] {
    // A click never clears a checked radio button.
    if (!radio->isChecked()) {
      QSignalBlocker block(radio);
      radio->setChecked(true);
    }
    Guarded([this] { SetIsChecked(true); });
  });
  SetCanFocus(true);
  SetBounds(0, 0, 120, 19);
}

TRadioButton::~TRadioButton() {
  Destroying();
}

const TClassInfo& TRadioButton::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TRadioButton, TTextControl>("TRadioButton");
    c.Bool("IsChecked", &TRadioButton::IsChecked, &TRadioButton::SetIsChecked, false);
    c.String("GroupName", &TRadioButton::GroupName, &TRadioButton::SetGroupName);
    c.Event("OnChange", &TRadioButton::OnChange);
    return c.Info();
  }();
  return info;
}

void TRadioButton::SetIsChecked(bool checked) {
  // An unchanged state returns early, which also stops the walk at siblings that are already
  // unchecked.
  if (checked == checked_) return;
  checked_ = checked;
  auto* radio = static_cast<QRadioButton*>(WidgetOf(this));
  if (radio->isChecked() != checked) {
    QSignalBlocker block(radio);
    radio->setChecked(checked);
  }
  if (checked && Parent()) {
    // Group names compare without regard to case, and an empty name groups with the other empty
    // names.
    UnicodeString group = groupName_.UpperCase();
    for (int i = 0; i < Parent()->ChildrenCount(); ++i) {
      auto* other = dynamic_cast<TRadioButton*>(Parent()->Children(i));
      // Each sibling goes through this same method, so every sibling that gets unchecked runs its
      // own OnChange.
      if (other && other != this && other->groupName_.UpperCase() == group) other->SetIsChecked(false);
    }
  }
  // Runs after the group update, so the handler already sees the siblings cleared.
  if (OnChange && !IsDestroying()) OnChange(this);
}

UnicodeString TRadioButton::DefaultStyleLookupName() const {
  return "radiobuttonstyle";
}

void TRadioButton::TextChanged() {
  static_cast<QRadioButton*>(WidgetOf(this))->setText(ToQString(Text()));
}
