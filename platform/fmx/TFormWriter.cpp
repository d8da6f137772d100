/*
 * Turns a root component into form file text for TFormReader. WriteObject writes an object line
 * and its properties, then, two spaces deeper, every root component whose container is this
 * object. Sub-object properties are flattened into dotted names, and values at their default are
 * skipped.
 */
#include "fmx/TFormWriter.h"

#include <cmath>
#include <cstdio>

#include "fmx/TAction.h"
#include "fmx/TActionList.h"
#include "fmx/TClassInfo.h"
#include "fmx/TComponent.h"
#include "fmx/TFmxObject.h"
#include "system/Exception.h"

namespace {

// Printable runs go inside quotes with ' doubled; control characters below 32 become #codes
// outside the quotes. So it's, a newline, then ok is written 'it''s'#10'ok'.
UnicodeString Quote(const UnicodeString& text) {
  if (text.IsEmpty()) return "''";
  UnicodeString out;
  bool open = false;
  for (int i = 1; i <= text.Length(); ++i) {
    WideChar c = text[i];
    if (c < 32) {
      if (open) out += u'\'';
      open = false;
      out += UnicodeString("#") + UnicodeString(std::to_string(static_cast<int>(c)));
      continue;
    }
    if (!open) out += u'\'';
    open = true;
    if (c == u'\'') out += u'\'';
    out += c;
  }
  if (open) out += u'\'';
  return out;
}

UnicodeString Format(const TFormValue& v, const UnicodeString& indent) {
  switch (v.Kind) {
    case TFormValue::TKind::Integer:
      return UnicodeString(std::to_string(v.Int));
    case TFormValue::TKind::Float: {
      // Whole floats below 1e15 are written as integers: 3.0 becomes 3, which reads back as an
      // Integer that compares equal. Others use nine significant digits, and .0 is added when
      // neither a dot nor an exponent shows, so 123456789.5 is written 123456790.0.
      if (std::floor(v.Float) == v.Float && std::fabs(v.Float) < 1e15)
        return UnicodeString(std::to_string(static_cast<long long>(v.Float)));
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.9g", v.Float);
      UnicodeString s(buffer);
      if (s.Pos(".") == 0 && s.Pos("e") == 0) s += ".0";
      return s;
    }
    case TFormValue::TKind::String:
      return Quote(v.Text);
    case TFormValue::TKind::Ident:
      return v.Text;
    case TFormValue::TKind::Set: {
      UnicodeString s = "[";
      for (size_t i = 0; i < v.Items.size(); ++i) s += (i ? ", " : "") + v.Items[i];
      return s + "]";
    }
    case TFormValue::TKind::List: {
      UnicodeString s = "(";
      for (auto& item : v.Items) s += UnicodeString("\r\n") + indent + "  " + Quote(item);
      return s + ")";
    }
  }
  return UnicodeString();
}

// Used when a property declares no default. Zero and an empty text, set or list count as default;
// an identifier never does, so booleans and enumeration values are always written.
bool IsNaturalDefault(const TFormValue& v) {
  switch (v.Kind) {
    case TFormValue::TKind::Integer:
    case TFormValue::TKind::Float:
      return v.AsNumber() == 0;
    case TFormValue::TKind::String:
      return v.Text.IsEmpty();
    case TFormValue::TKind::Ident:
      return false;
    default:
      return v.Items.empty();
  }
}

void WriteProperties(TPersistent* object, const UnicodeString& prefix, const UnicodeString& indent,
                     UnicodeString& out) {
  const TClassInfo* info = TClassInfo::Of(object);
  if (!info) throw EWriteError(UnicodeString("Class ") + object->ClassName() + " is not registered");
  for (const TPropInfo* p : info->Properties()) {
    if (p->Object) {
      // A sub-object's properties are written under the prefix plus its name, giving the dotted
      // paths that the reader resolves.
      if (TPersistent* sub = p->Object(object)) WriteProperties(sub, prefix + p->Name + ".", indent, out);
      continue;
    }
    if (p->EventName) {
      UnicodeString method = p->EventName(object);
      // An event is written as the name of the method it holds, and left out when none is set.
      if (!method.IsEmpty()) out += indent + prefix + p->Name + " = " + method + "\r\n";
      continue;
    }
    if (!p->Get || !p->Stored) continue;
    TFormValue v = p->Get(object);
    // Skipped when IsStored says so; otherwise when the value equals the declared Default;
    // otherwise when it is a natural default.
    if (p->IsStored ? !p->IsStored(object) : p->Default ? v == *p->Default : IsNaturalDefault(v)) continue;
    out += indent + prefix + p->Name + " = " + Format(v, indent) + "\r\n";
  }
}

// The component that a form file nests c in: its parent, an action's list, else the root.
TComponent* ContainerOf(TComponent* c, TComponent* root) {
  if (auto* f = dynamic_cast<TFmxObject*>(c); f && f->Parent()) return f->Parent();
  if (auto* a = dynamic_cast<TAction*>(c); a && a->ActionList()) return a->ActionList();
  return root;
}

void WriteObject(TComponent* object, TComponent* root, const UnicodeString& indent, UnicodeString& out) {
  const TClassInfo* info = TClassInfo::Of(object);
  if (!info) throw EWriteError(UnicodeString("Class ") + object->ClassName() + " is not registered");
  if (object->Name().IsEmpty())
    throw EWriteError(UnicodeString("A ") + info->Name() + " without a name cannot be written");
  out += indent + "object " + object->Name() + ": " + info->Name() + "\r\n";
  WriteProperties(object, UnicodeString(), indent + "  ", out);
  // Children come from scanning all of the root's components each time, so they appear in the
  // root's component order, not the parent's child order.
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    if (ContainerOf(c, root) == object) WriteObject(c, root, indent + "  ", out);
  }
  out += indent + "end\r\n";
}

}  // namespace

UnicodeString TFormWriter::Write(TComponent* root) {
  UnicodeString out;
  WriteObject(root, root, UnicodeString(), out);
  return out;
}
