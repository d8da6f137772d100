/*
 * Wraps a Qt tree widget. Each Qt item carries a pointer to its TTreeViewItem in the user data of
 * column 0; the check handler and Selected use it to get from the Qt item back to the item object.
 */
#include "fmx/TCustomTreeView.h"

#include <QTreeWidget>

#include "fmx/TClassBuilder.h"
#include "fmx/TTreeViewItem.h"
#include "fmx/private/FmxPrivate.h"
#include "system/Exception.h"

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TStyledControl(AOwner) {
  auto* tree = new QTreeWidget();
  tree->setHeaderHidden(true);
  InstallWidget(this, tree);
  // itemChanged fires for any change to an item's data, so the item is given the current check
  // state each time; Qt items without an owner pointer are ignored.
  QObject::connect(tree, &QTreeWidget::itemChanged, [](QTreeWidgetItem* item, int) {
    auto* owner = static_cast<TTreeViewItem*>(item->data(0, Qt::UserRole).value<void*>());
    if (owner) Guarded([owner, item] { owner->SetIsChecked(item->checkState(0) == Qt::Checked); });
  });
  SetCanFocus(true);
  SetBounds(0, 0, 120, 100);
}

const TClassInfo& TCustomTreeView::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TCustomTreeView, TStyledControl>("TCustomTreeView");
    c.Bool("ShowCheckboxes", &TCustomTreeView::ShowCheckboxes, &TCustomTreeView::SetShowCheckboxes, false);
    c.Event("OnChangeCheck", &TCustomTreeView::OnChangeCheck);
    return c.Info();
  }();
  return info;
}

int TCustomTreeView::Count() const {
  return CountTreeItems(this);
}

TTreeViewItem* TCustomTreeView::GetTreeItem(int index) const {
  return TreeItemAt(this, index);
}

void TCustomTreeView::SetShowCheckboxes(bool value) {
  if (value == showCheckboxes_) return;
  showCheckboxes_ = value;
  // Goes over the top-level items only, handing each the tree view.
  for (int i = 0; i < Count(); ++i) GetTreeItem(i)->UpdateCheckBoxes(this);
}

TTreeViewItem* TCustomTreeView::Selected() const {
  auto* tree = static_cast<QTreeWidget*>(WidgetOf(this));
  QTreeWidgetItem* current = tree->currentItem();
  // Null when the tree has no current item.
  return current ? static_cast<TTreeViewItem*>(current->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

UnicodeString TCustomTreeView::DefaultStyleLookupName() const {
  return "treeviewstyle";
}

void TCustomTreeView::CheckChild(TFmxObject* child) {
  // Any child that is neither a tree item nor a control is refused, with its class name in the
  // message.
  if (!dynamic_cast<TTreeViewItem*>(child) && !dynamic_cast<TControl*>(child))
    throw EInvalidOperation(UnicodeString("A tree view cannot hold a ") + child->ClassName());
}
