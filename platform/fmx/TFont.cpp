/*
 * Stores a font's family, size and styles, raising OnChange only when a setter's value actually
 * differs, and registers them for form files. Style has no ready-made builder call, so its
 * property is written by hand as a set of names taken from kStyleNames.
 */
#include "fmx/TFont.h"

#include "fmx/TClassBuilder.h"

namespace {

// Gives both the names written, in this order, and the names accepted when read.
const std::pair<TFontStyle, const char*> kStyleNames[] = {{TFontStyle::fsBold, "fsBold"},
                                                          {TFontStyle::fsItalic, "fsItalic"},
                                                          {TFontStyle::fsUnderline, "fsUnderline"},
                                                          {TFontStyle::fsStrikeOut, "fsStrikeOut"}};

}  // namespace

const TClassInfo& TFont::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TFont, TPersistent>("TFont");
    c.String("Family", &TFont::Family, &TFont::SetFamily);
    c.Float("Size", &TFont::Size, &TFont::SetSize);
    TPropInfo p;
    p.Name = "Style";
    p.Get = [](TPersistent* o) {
      std::vector<UnicodeString> items;
      for (auto& [s, n] : kStyleNames)
        if (static_cast<TFont*>(o)->Style().Contains(s)) items.push_back(n);
      return TFormValue::SetOf(items);
    };
    p.Set = [](TPersistent* o, const TFormValue& v) {
      if (v.Kind != TFormValue::TKind::Set) throw EReadError("Invalid property value for Style");
      TFontStyles styles;
      for (auto& item : v.Items) {
        bool known = false;
        for (auto& [s, n] : kStyleNames) {
          // Names match without regard to case, so [FSBOLD, fsItalic] reads as bold and italic; an
          // unknown name, or a value that is not a set, raises EReadError.
          if (UnicodeString(n).UpperCase() == item.UpperCase()) {
            styles << s;
            known = true;
          }
        }
        if (!known) throw EReadError(UnicodeString("Invalid font style ") + item);
      }
      static_cast<TFont*>(o)->SetStyle(styles);
    };
    c.Info().AddProperty(std::move(p));
    return c.Info();
  }();
  return info;
}

void TFont::SetFamily(const UnicodeString& family) {
  if (family == family_) return;
  family_ = family;
  Changed();
}

void TFont::SetSize(float size) {
  if (size == size_) return;
  size_ = size;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

// Copies all three fields and raises OnChange once, even when nothing differed; any other source
// goes to TPersistent::Assign.
void TFont::Assign(const TPersistent* source) {
  if (auto* f = dynamic_cast<const TFont*>(source)) {
    family_ = f->family_;
    size_ = f->size_;
    style_ = f->style_;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

void TFont::Changed() {
  if (OnChange) OnChange();
}
