/*
 * Wraps a Qt combo box as a styled control whose entries live in a string list. TComboItems calls
 * ItemsChanged after every change to that list, and ItemsChanged rebuilds the widget's entries
 * from it. SetItemIndex keeps the selection in itemIndex_ and moves the widget to it, and the
 * widget's own index signal feeds the user's picks back into SetItemIndex. The syncing_ flag
 * blocks that feedback while code drives the widget, so a change made in code runs OnChange only
 * once.
 */
#include "fmx/TComboBox.h"

#include <QComboBox>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"
#include "fmx/private/TListComboBox.h"
#include "system/TStrings.h"

class TComboItems : public TStringList {
 public:
  explicit TComboItems(TComboBox* box) : box_(box) {}

 protected:
  // The base Changed runs first, so the list is already in its new state when the widget is
  // rebuilt from it.
  void Changed() override {
    TStringList::Changed();
    box_->ItemsChanged();
  }

 private:
  TComboBox* box_;
};

namespace {
QComboBox* Combo(const TComboBox* box) {
  return static_cast<QComboBox*>(WidgetOf(box));
}
}  // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TStyledControl(AOwner), items_(std::make_unique<TComboItems>(this)) {
  auto* combo = new TListComboBox();
  InstallWidget(this, combo);
  // setCurrentIndex and clear both emit this signal, and each caller sets syncing_ around them;
  // only a pick by the user reaches SetItemIndex.
  QObject::connect(combo, &QComboBox::currentIndexChanged, [this](int index) {
    if (!syncing_) Guarded([this, index] { SetItemIndex(index); });
  });
  SetCanFocus(true);
  SetBounds(0, 0, 100, 22);
}

TComboBox::~TComboBox() {
  Destroying();
  // Any index signal that arrives after this point is dropped by the connected lambda and does not
  // reach a half-destroyed control.
  syncing_ = true;
}

const TClassInfo& TComboBox::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TComboBox, TStyledControl>("TComboBox");
    TPropInfo items;
    items.Name = "Items.Strings";
    items.Get = [](TPersistent* o) {
      std::vector<UnicodeString> list;
      TStrings* l = static_cast<TComboBox*>(o)->Items();
      for (int i = 0; i < l->Count(); ++i) list.push_back(l->Get(i));
      return TFormValue::ListOf(list);
    };
    // Reading a value that is not a list raises EReadError; the clear and the adds sit inside one
    // BeginUpdate/EndUpdate pair.
    items.Set = [](TPersistent* o, const TFormValue& v) {
      if (v.Kind != TFormValue::TKind::List) throw EReadError("Invalid property value for Items.Strings");
      TStrings* l = static_cast<TComboBox*>(o)->Items();
      l->BeginUpdate();
      l->Clear();
      for (auto& s : v.Items) l->Add(s);
      l->EndUpdate();
    };
    c.Info().AddProperty(std::move(items));
    c.Int("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1);
    c.Event("OnChange", &TComboBox::OnChange);
    return c.Info();
  }();
  return info;
}

TStrings* TComboBox::Items() const {
  return items_.get();
}

int TComboBox::Count() const {
  return items_->Count();
}

void TComboBox::Clear() {
  items_->Clear();
}

void TComboBox::SetItemIndex(int index) {
  // Anything outside -1..Count()-1 is taken as -1: with 3 items, both 5 and -2 select nothing.
  if (index < -1 || index >= Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  syncing_ = true;
  Combo(this)->setCurrentIndex(index);
  syncing_ = false;
  // OnChange runs only when the index really changed, and never while the control is being
  // destroyed.
  if (OnChange && !IsDestroying()) OnChange(this);
}

UnicodeString TComboBox::DefaultStyleLookupName() const {
  return "comboboxstyle";
}

void TComboBox::ItemsChanged() {
  // Skips re-entry while the widget is being rebuilt.
  if (syncing_) return;
  syncing_ = true;
  QComboBox* combo = Combo(this);
  combo->clear();
  for (int i = 0; i < items_->Count(); ++i) combo->addItem(ToQString(items_->Get(i)));
  // A selection past the new end is dropped without running OnChange: index 2 on a list cut to 2
  // items becomes -1.
  if (itemIndex_ >= Count()) itemIndex_ = -1;
  combo->setCurrentIndex(itemIndex_);
  syncing_ = false;
}
