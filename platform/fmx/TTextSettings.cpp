/*
 * Holds how text is drawn: a font, a colour, word wrap and two alignments, and reports every real
 * change through OnChange. Each setter ignores a value equal to the current one, and font changes
 * are forwarded the same way. The class registration writes WordWrap and the alignments only when
 * they differ from the per-instance defaults that StoreAsDefaults captured, so each control can
 * declare its own defaults.
 */
#include "fmx/TTextSettings.h"

#include "fmx/TClassBuilder.h"

namespace {
// A static cast is enough because the IsStored callbacks are only attached to this class's
// properties.
TTextSettings* AsSettings(TPersistent* o) {
  return static_cast<TTextSettings*>(o);
}

// One name table serves both HorzAlign and VertAlign.
const std::vector<std::pair<TTextAlign, const char*>>& kAlignNames() {
  static const std::vector<std::pair<TTextAlign, const char*>> names = {
      {TTextAlign::Center, "Center"}, {TTextAlign::Leading, "Leading"}, {TTextAlign::Trailing, "Trailing"}};
  return names;
}
}  // namespace

TTextSettings::TTextSettings() : font_(std::make_unique<TFont>()) {
  // A change to the font counts as a change to the settings.
  font_->OnChange = [this] { Changed(); };
}

TTextSettings::~TTextSettings() = default;

const TClassInfo& TTextSettings::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TTextSettings, TPersistent>("TTextSettings");
    c.Object("Font", &TTextSettings::Font);
    c.Int("FontColor", &TTextSettings::FontColor, &TTextSettings::SetFontColor, TAlphaColors::Black);
    // Compares with the default of this instance, not the registered false: a TText, whose default
    // is true, stores WordWrap only when it is false.
    c.Bool("WordWrap", &TTextSettings::WordWrap, &TTextSettings::SetWordWrap, false).IsStored =
        [](TPersistent* o) { return AsSettings(o)->wordWrap_ != AsSettings(o)->defaultWordWrap_; };
    c.Enum("HorzAlign", &TTextSettings::HorzAlign, &TTextSettings::SetHorzAlign, kAlignNames(),
           TTextAlign::Leading)
        .IsStored = [](TPersistent* o) {
      // With a TText default of Center, HorzAlign Center is left out while Leading is written.
      return AsSettings(o)->horzAlign_ != AsSettings(o)->defaultHorzAlign_;
    };
    c.Enum("VertAlign", &TTextSettings::VertAlign, &TTextSettings::SetVertAlign, kAlignNames(),
           TTextAlign::Center)
        .IsStored = [](TPersistent* o) {
      return AsSettings(o)->vertAlign_ != AsSettings(o)->defaultVertAlign_;
    };
    return c.Info();
  }();
  return info;
}

void TTextSettings::SetFontColor(TAlphaColor color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  Changed();
}

void TTextSettings::SetWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  Changed();
}

void TTextSettings::SetHorzAlign(TTextAlign align) {
  if (align == horzAlign_) return;
  horzAlign_ = align;
  Changed();
}

void TTextSettings::SetVertAlign(TTextAlign align) {
  if (align == vertAlign_) return;
  vertAlign_ = align;
  Changed();
}

void TTextSettings::StoreAsDefaults() {
  defaultWordWrap_ = wordWrap_;
  defaultHorzAlign_ = horzAlign_;
  defaultVertAlign_ = vertAlign_;
}

// Copies every drawn value but keeps this object's defaults, then reports once through Changed,
// even when nothing differed.
void TTextSettings::Assign(const TPersistent* source) {
  if (auto* t = dynamic_cast<const TTextSettings*>(source)) {
    font_->Assign(t->font_.get());
    fontColor_ = t->fontColor_;
    wordWrap_ = t->wordWrap_;
    horzAlign_ = t->horzAlign_;
    vertAlign_ = t->vertAlign_;
    Changed();
    return;
  }
  // Any source that is not a TTextSettings goes to the base class.
  TPersistent::Assign(source);
}

void TTextSettings::Changed() {
  // Without a handler a change is only recorded in the fields.
  if (OnChange) OnChange();
}
