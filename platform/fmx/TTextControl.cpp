/*
 * Base for styled controls that show a text: it keeps the text and a TTextSettings, and routes
 * each change to a virtual hook. A text change calls TextChanged, which does nothing here. A
 * settings change calls TextSettingsChanged, which applies the font and colour to the control's
 * widget. A linked action's text replaces the control's own text whenever the action changes.
 */
#include "fmx/TTextControl.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "fmx/TAction.h"
#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TTextControl::TTextControl(TComponent* AOwner)
    : TStyledControl(AOwner), textSettings_(std::make_unique<TTextSettings>()) {
  textSettings_->OnChange = [this] { TextSettingsChanged(); };
  // Runs after the handler is set but before any setting is changed, so the constructor's values,
  // unchanged from the TTextSettings members, become the defaults.
  textSettings_->StoreAsDefaults();
}

TTextControl::~TTextControl() {
  textSettings_->OnChange = nullptr;
}

const TClassInfo& TTextControl::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TTextControl, TStyledControl>("TTextControl");
    c.String("Text", &TTextControl::Text, &TTextControl::SetText);
    c.Object("TextSettings", &TTextControl::TextSettings);
    return c.Info();
  }();
  return info;
}

void TTextControl::SetText(const UnicodeString& text) {
  if (text == text_) return;
  text_ = text;
  TextChanged();
}

void TTextControl::ActionChanged() {
  TStyledControl::ActionChanged();
  // Goes through SetText, so an action whose text equals the current one does not call
  // TextChanged.
  if (Action()) SetText(Action()->Text());
}

void TTextControl::TextChanged() {}

void TTextControl::TextSettingsChanged() {
  QWidget* w = WidgetOf(this);
  w->setFont(ToQFont(*textSettings_->Font(), w->font()));
  QPalette palette = w->palette();
  QColor color = QColor::fromRgba(textSettings_->FontColor());
  palette.setColor(QPalette::WindowText, color);
  // The same colour goes to three palette roles so that labels, buttons and edit fields each pick
  // it up from the role they draw with.
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  w->setPalette(palette);
}
