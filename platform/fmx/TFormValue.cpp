/*
 * Builds form values through factories that set Kind and the one field that kind uses; a Boolean
 * is stored as the identifier True or False.
 */
#include "fmx/TFormValue.h"

TFormValue TFormValue::Integer(int64_t v) {
  TFormValue r;
  r.Kind = TKind::Integer;
  r.Int = v;
  return r;
}

TFormValue TFormValue::Number(double v) {
  TFormValue r;
  r.Kind = TKind::Float;
  r.Float = v;
  return r;
}

TFormValue TFormValue::String(const UnicodeString& v) {
  TFormValue r;
  r.Kind = TKind::String;
  r.Text = v;
  return r;
}

TFormValue TFormValue::Ident(const UnicodeString& v) {
  TFormValue r;
  r.Kind = TKind::Ident;
  r.Text = v;
  return r;
}

TFormValue TFormValue::Boolean(bool v) {
  return Ident(v ? "True" : "False");
}

TFormValue TFormValue::SetOf(std::vector<UnicodeString> items) {
  TFormValue r;
  r.Kind = TKind::Set;
  r.Items = std::move(items);
  return r;
}

TFormValue TFormValue::ListOf(std::vector<UnicodeString> items) {
  TFormValue r;
  r.Kind = TKind::List;
  r.Items = std::move(items);
  return r;
}

double TFormValue::AsNumber() const {
  // Only Float reads its own field; every other kind reads Int.
  return Kind == TKind::Float ? Float : static_cast<double>(Int);
}

// Numbers compare by value across kinds, so Integer 3 equals Float 3.0. Identifiers ignore case
// and texts do not. Sets and lists must match item by item, in the same order.
bool operator==(const TFormValue& a, const TFormValue& b) {
  bool aNum = a.Kind == TFormValue::TKind::Integer || a.Kind == TFormValue::TKind::Float;
  bool bNum = b.Kind == TFormValue::TKind::Integer || b.Kind == TFormValue::TKind::Float;
  if (aNum && bNum) return a.AsNumber() == b.AsNumber();
  if (a.Kind != b.Kind) return false;
  switch (a.Kind) {
    case TFormValue::TKind::String:
      return a.Text == b.Text;
    case TFormValue::TKind::Ident:
      return a.Text.UpperCase() == b.Text.UpperCase();
    default:
      return a.Items == b.Items;
  }
}
