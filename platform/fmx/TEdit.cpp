/*
 * Wraps a QLineEdit whose text is the edit's text, so Text() always reads the widget. Each user
 * keystroke raises OnChangeTracking. OnChange fires when editing finishes with a text that differs
 * from lastText_, or when SetText changes the text outside loading. SetText stores the new text in
 * lastText_, so a later editingFinished with no user change does not report it again.
 */
#include "fmx/TEdit.h"

#include <QLineEdit>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

namespace {
QLineEdit* Line(const TEdit* edit) {
  // The cast holds because the constructor installs a QLineEdit as this control's widget.
  return static_cast<QLineEdit*>(WidgetOf(edit));
}
}  // namespace

TEdit::TEdit(TComponent* AOwner) : TStyledControl(AOwner), textSettings_(std::make_unique<TTextSettings>()) {
  auto* line = new QLineEdit();
  InstallWidget(this, line);
  QObject::connect(line, &QLineEdit::textEdited, [this] {
    if (OnChangeTracking) Guarded([this] { OnChangeTracking(this); });
  });
  QObject::connect(line, &QLineEdit::editingFinished, [this] {
    UnicodeString now = Text();
    // Leaving the field without typing, or typing the old text back, gives no OnChange.
    if (now == lastText_) return;
    lastText_ = now;
    if (OnChange) Guarded([this] { OnChange(this); });
  });
  SetCanFocus(true);
  SetBounds(0, 0, 100, 22);
}

TEdit::~TEdit() {
  Destroying();
}

const TClassInfo& TEdit::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TEdit, TStyledControl>("TEdit");
    c.String("Text", &TEdit::Text, &TEdit::SetText);
    c.Bool("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false);
    c.Int("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0);
    c.Object("TextSettings", &TEdit::TextSettings);
    c.Event("OnChange", &TEdit::OnChange);
    c.Event("OnChangeTracking", &TEdit::OnChangeTracking);
    return c.Info();
  }();
  return info;
}

UnicodeString TEdit::Text() const {
  return FromQString(Line(this)->text());
}

void TEdit::SetText(const UnicodeString& text) {
  if (text == Text()) return;
  Line(this)->setText(ToQString(text));
  lastText_ = Text();
  if (OnChange && !IsLoading()) OnChange(this);
}

void TEdit::SetReadOnly(bool value) {
  readOnly_ = value;
  Line(this)->setReadOnly(value);
}

void TEdit::SetMaxLength(int value) {
  maxLength_ = value;
  // A MaxLength of 0 means no limit: the widget gets 32767 while the property keeps 0.
  Line(this)->setMaxLength(value > 0 ? value : 32767);
}

UnicodeString TEdit::DefaultStyleLookupName() const {
  return "editstyle";
}
