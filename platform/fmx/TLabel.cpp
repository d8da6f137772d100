/*
 * Backs the label with a plain-text Qt label, forwards clicks to Click and turns word wrap on by
 * default. Changes to the text or the text settings go into the widget, then call FitToText.
 * FitToText resizes the control only while AutoSize is on. With wrap and a positive width it keeps
 * the width and takes the wrapped height; otherwise it takes the widget's size hint.
 */
#include "fmx/TLabel.h"

#include <QLabel>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TLabel::TLabel(TComponent* AOwner) : TTextControl(AOwner) {
  auto* label = new QLabel();
  label->setTextFormat(Qt::PlainText);
  InstallWidget(this, label);
  new TClickFilter(label, [this] { Click(); });
  TextSettings()->SetWordWrap(true);
  // Stored after word wrap is set, so wrap on is part of the stored defaults.
  TextSettings()->StoreAsDefaults();
  SetBounds(0, 0, 120, 17);
}

const TClassInfo& TLabel::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TLabel, TTextControl>("TLabel");
    c.Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, false);
    return c.Info();
  }();
  return info;
}

void TLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  FitToText();
}

UnicodeString TLabel::DefaultStyleLookupName() const {
  return "labelstyle";
}

void TLabel::TextChanged() {
  static_cast<QLabel*>(WidgetOf(this))->setText(ToQString(Text()));
  FitToText();
}

void TLabel::TextSettingsChanged() {
  TTextControl::TextSettingsChanged();
  auto* label = static_cast<QLabel*>(WidgetOf(this));
  label->setWordWrap(TextSettings()->WordWrap());
  label->setAlignment(ToQtAlignment(TextSettings()->HorzAlign(), TextSettings()->VertAlign()));
  FitToText();
}

void TLabel::FitToText() {
  if (!autoSize_) return;
  auto* label = static_cast<QLabel*>(WidgetOf(this));
  // With a width of 0 or less, the one-line size hint is used even when wrap is on.
  if (TextSettings()->WordWrap() && Width() > 0) {
    SetSizeInternal(Width(), static_cast<float>(label->heightForWidth(static_cast<int>(Width()))));
  } else {
    QSize hint = label->sizeHint();
    SetSizeInternal(static_cast<float>(hint.width()), static_cast<float>(hint.height()));
  }
}
