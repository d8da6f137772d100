/*
 * A clickable plain-text control drawn by a QLabel, without any style lookup. Its own
 * TTextSettings, the text and AutoSize all feed Update, which pushes font, colour, wrapping and
 * alignment onto the label and, with AutoSize on, resizes the control to the label's preferred
 * size.
 */
#include "fmx/TText.h"

#include <QLabel>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TText::TText(TComponent* AOwner) : TControl(AOwner), textSettings_(std::make_unique<TTextSettings>()) {
  auto* label = new QLabel();
  // Plain text, so markup characters in Text are shown as they are and never read as rich text.
  label->setTextFormat(Qt::PlainText);
  InstallWidget(this, label);
  new TClickFilter(label, [this] { Click(); });
  textSettings_->SetHorzAlign(TTextAlign::Center);
  textSettings_->SetWordWrap(true);
  // Center alignment and word wrap become the declared defaults here, so a form writer leaves them
  // out and stores only values that differ from them.
  textSettings_->StoreAsDefaults();
  textSettings_->OnChange = [this] { Update(); };
  SetBounds(0, 0, 50, 50);
  Update();
}

TText::~TText() {
  // Detached so that a settings change during teardown no longer calls Update on this text.
  textSettings_->OnChange = nullptr;
}

const TClassInfo& TText::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TText, TControl>("TText");
    c.String("Text", &TText::Text, &TText::SetText);
    c.Bool("AutoSize", &TText::AutoSize, &TText::SetAutoSize, false);
    c.Object("TextSettings", &TText::TextSettings);
    return c.Info();
  }();
  return info;
}

void TText::SetText(const UnicodeString& text) {
  if (text == text_) return;
  text_ = text;
  Update();
}

void TText::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  Update();
}

void TText::Update() {
  auto* label = static_cast<QLabel*>(WidgetOf(this));
  label->setText(ToQString(text_));
  TTextSettings* ts = textSettings_.get();
  // ToQFont starts from the label's current font, so a TFont with an empty family or a size of 0
  // keeps the label's family or size.
  label->setFont(ToQFont(*ts->Font(), label->font()));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(ts->FontColor()));
  label->setPalette(palette);
  label->setWordWrap(ts->WordWrap());
  label->setAlignment(ToQtAlignment(ts->HorzAlign(), ts->VertAlign()));
  // The control takes the label's size hint, for example a hint of 120 by 17 pixels gives a size
  // of 120.0 by 17.0; with AutoSize off the bounds stay as set.
  if (autoSize_) {
    QSize hint = label->sizeHint();
    SetSizeInternal(static_cast<float>(hint.width()), static_cast<float>(hint.height()));
  }
}
