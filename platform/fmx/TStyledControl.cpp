/*
 * Loads and releases the style sheet and the named parts of styled controls, and keeps a registry
 * of the controls whose style is loaded so that RestyleAll can reload them all. LoadStyle resolves
 * the effective lookup, applies its rules to the widget, creates one TStyleObject per part name,
 * then calls ApplyStyle. ReleaseStyle calls FreeStyle first, then drops the parts. A control's
 * style is first loaded by ApplyStyleLookup or by being placed on a visible form; later lookup
 * changes reload it only once it is loaded.
 */
#include "fmx/TStyledControl.h"

#include <QWidget>
#include <set>

#include "fmx/TClassBuilder.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/TStyleManager.h"
#include "fmx/TStyleObject.h"
#include "fmx/private/FmxPrivate.h"

namespace {

// Holds exactly the controls whose style is loaded: LoadStyle inserts and ReleaseStyle and the
// destructor erase.
std::set<TStyledControl*>& Styled() {
  static std::set<TStyledControl*> controls;
  return controls;
}

}  // namespace

void RestyleAll() {
  // Iterates over a copy, because each NeedStyleLookup erases the control from the registry and
  // inserts it again, which would disturb a loop over the live set.
  std::set<TStyledControl*> controls = Styled();
  for (TStyledControl* c : controls) c->NeedStyleLookup();
}

TStyledControl::TStyledControl(TComponent* AOwner) : TControl(AOwner) {}

TStyledControl::~TStyledControl() {
  Styled().erase(this);
  parts_.clear();
}

const TClassInfo& TStyledControl::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TStyledControl, TControl>("TStyledControl");
    c.String("StyleLookup", &TStyledControl::StyleLookup, &TStyledControl::SetStyleLookup);
    return c.Info();
  }();
  return info;
}

void TStyledControl::SetStyleLookup(const UnicodeString& lookup) {
  if (lookup == styleLookup_) return;
  styleLookup_ = lookup;
  // Before the first load the new lookup is only remembered; LoadStyle picks it up later.
  if (styleLoaded_) NeedStyleLookup();
}

UnicodeString TStyledControl::DefaultStyleLookupName() const {
  return UnicodeString();
}

void TStyledControl::ApplyStyleLookup() {
  if (!styleLoaded_) LoadStyle();
}

void TStyledControl::NeedStyleLookup() {
  // An unloaded control stays unloaded; only a loaded style is released and loaded again, with the
  // new lookup.
  if (!styleLoaded_) return;
  ReleaseStyle();
  LoadStyle();
}

TFmxObject* TStyledControl::FindStyleResource(const UnicodeString& name, bool) {
  UnicodeString upper = name.UpperCase();
  // Names compare in upper case, so "GlyphStyle" finds a part named "glyphstyle".
  for (auto& part : parts_)
    if (part->StyleName().UpperCase() == upper) return part.get();
  return nullptr;
}

void TStyledControl::ApplyStyle() {}

void TStyledControl::FreeStyle() {}

void TStyledControl::LoadStyle() {
  // An explicit StyleLookup wins; only an empty one falls back to the class default, and when that
  // is empty too the widget gets no rules and no parts.
  UnicodeString lookup = styleLookup_.IsEmpty() ? DefaultStyleLookupName() : styleLookup_;
  QWidget* w = WidgetOf(this);
  w->setStyleSheet(lookup.IsEmpty() ? QString() : ToQString(TStyleManager::Rules(lookup)));
  if (!lookup.IsEmpty()) {
    for (auto& partName : TStyleManager::Parts(lookup)) {
      auto part = std::make_unique<TStyleObject>(nullptr);
      part->SetStyleName(partName);
      parts_.push_back(std::move(part));
    }
  }
  styleLoaded_ = true;
  // Registered only after the parts exist and the flag is set, so ApplyStyle and RestyleAll both
  // see a complete style.
  Styled().insert(this);
  ApplyStyle();
}

void TStyledControl::ReleaseStyle() {
  FreeStyle();
  parts_.clear();
  styleLoaded_ = false;
  Styled().erase(this);
}

void TStyledControl::ParentChanged(TFmxObject* oldParent) {
  TControl::ParentChanged(oldParent);
  TCommonCustomForm* form = ParentForm();
  // Loading waits until the control sits on a visible form; being parented to a hidden form or to
  // nothing loads nothing.
  if (form && form->Visible()) ApplyStyleLookup();
}
