#include "TTextControl.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "TAction.h"
#include "TClassBuilder.h"
#include "private/FmxPrivate.h"

TTextControl::TTextControl(TComponent* AOwner)
    : TStyledControl(AOwner), textSettings_(std::make_unique<TTextSettings>()) {
  textSettings_->OnChange = [this] { TextSettingsChanged(); };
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
  if (Action()) SetText(Action()->Text());
}

void TTextControl::TextChanged() {}

void TTextControl::TextSettingsChanged() {
  QWidget* w = WidgetOf(this);
  QFont font = w->font();
  TFont* f = textSettings_->Font();
  if (!f->Family().IsEmpty()) font.setFamily(ToQString(f->Family()));
  if (f->Size() > 0) font.setPixelSize(static_cast<int>(f->Size() + 0.5f));
  font.setBold(f->Style().Contains(TFontStyle::fsBold));
  font.setItalic(f->Style().Contains(TFontStyle::fsItalic));
  font.setUnderline(f->Style().Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(f->Style().Contains(TFontStyle::fsStrikeOut));
  w->setFont(font);
  QPalette palette = w->palette();
  QColor color = QColor::fromRgba(textSettings_->FontColor());
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  w->setPalette(palette);
}
