/*
 * Mirrors a tree item into a QTreeWidgetItem. The item's parent in the object tree decides where
 * the Qt item sits: under a parent item or at the top level of the tree view's widget.
 * ParentChanged moves the Qt item, reapplies the expanded state and refreshes the check boxes of
 * the whole subtree. Check state lives in checked_ and is shown only while the owning tree view
 * has ShowCheckboxes on. A checked change is reported through that tree view's OnChangeCheck.
 */
#include "fmx/TTreeViewItem.h"

#include <QTreeWidget>
#include <optional>

#include "fmx/TClassBuilder.h"
#include "fmx/TCustomTreeView.h"
#include "fmx/private/FmxPrivate.h"
#include "system/Exception.h"

TTreeViewItem::TTreeViewItem(TComponent* AOwner) : TFmxObject(AOwner), impl_(new TTreeViewItemImpl) {
  EnsureQtApplication();
  // The Qt item carries a pointer back to this object, so code holding only the Qt item can find
  // the TTreeViewItem.
  impl_->item.setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(this)));
}

TTreeViewItem::~TTreeViewItem() {
  Destroying();
  while (ChildrenCount() > 0) Children(ChildrenCount() - 1)->SetParent(nullptr);
  if (Parent()) SetParent(nullptr);
  // Deleted only after every child has left it and it has left its parent, so no Qt item is still
  // linked to it.
  delete impl_;
}

const TClassInfo& TTreeViewItem::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TTreeViewItem, TFmxObject>("TTreeViewItem");
    c.String("Text", &TTreeViewItem::Text, &TTreeViewItem::SetText);
    c.Bool("IsChecked", &TTreeViewItem::IsChecked, &TTreeViewItem::SetIsChecked, false);
    c.Bool("IsExpanded", &TTreeViewItem::IsExpanded, &TTreeViewItem::SetIsExpanded, false);
    return c.Info();
  }();
  return info;
}

void TTreeViewItem::SetText(const UnicodeString& text) {
  // Unlike the other setters there is no equality check, so the Qt text is always rewritten.
  text_ = text;
  impl_->item.setText(0, ToQString(text));
}

void TTreeViewItem::SetIsChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  TCustomTreeView* tree = TreeView();
  UpdateCheckBox(tree);
  // Reported only after the box shows the new state, and only for a real change.
  if (tree && tree->OnChangeCheck) tree->OnChangeCheck(this);
}

void TTreeViewItem::UpdateCheckBox(TCustomTreeView* tree) {
  QTreeWidgetItem& item = impl_->item;
  std::optional<QSignalBlocker> block;
  // The tree widget's signals are blocked while the check state is written, so a change made in
  // code does not come back as a change made by the user.
  if (tree) block.emplace(WidgetOf(tree));
  if (tree && tree->ShowCheckboxes()) {
    item.setFlags(item.flags() | Qt::ItemIsUserCheckable);
    item.setCheckState(0, checked_ ? Qt::Checked : Qt::Unchecked);
  } else {
    // Without a check state the view draws no box; the item keeps IsChecked all the same.
    item.setFlags(item.flags() & ~Qt::ItemIsUserCheckable);
    item.setData(0, Qt::CheckStateRole, QVariant());
  }
}

void TTreeViewItem::UpdateCheckBoxes(TCustomTreeView* tree) {
  UpdateCheckBox(tree);
  // Recurses through child items only, so an item deep in the tree follows the same ShowCheckboxes
  // setting.
  for (int i = 0; i < Count(); ++i) ItemByIndex(i)->UpdateCheckBoxes(tree);
}

void TTreeViewItem::SetIsSelected(bool selected) {
  selected_ = selected;
  impl_->item.setSelected(selected);
}

void TTreeViewItem::SetIsExpanded(bool expanded) {
  expanded_ = expanded;
  impl_->item.setExpanded(expanded);
}

int TTreeViewItem::Count() const {
  return CountTreeItems(this);
}

TTreeViewItem* TTreeViewItem::ItemByIndex(int index) const {
  return TreeItemAt(this, index);
}

TTreeViewItem* TTreeViewItem::ParentItem() const {
  return dynamic_cast<TTreeViewItem*>(Parent());
}

TCustomTreeView* TTreeViewItem::TreeView() const {
  // Walks up through any number of parent items, so an item nested several levels down still finds
  // its tree view; an item not yet in a tree gets null.
  for (TFmxObject* p = Parent(); p; p = p->Parent())
    if (auto* tree = dynamic_cast<TCustomTreeView*>(p)) return tree;
  return nullptr;
}

void TTreeViewItem::ParentChanged(TFmxObject* oldParent) {
  TFmxObject::ParentChanged(oldParent);
  QTreeWidgetItem* item = &impl_->item;
  // The Qt item first leaves its old place, either under a parent item or at the top level of a
  // tree widget.
  if (QTreeWidgetItem* holder = item->parent()) {
    holder->removeChild(item);
  } else if (QTreeWidget* tree = item->treeWidget()) {
    tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
  }
  // A parent item adopts it as a child, a tree view adds it at the top level, and any other parent
  // leaves it unattached.
  if (auto* parentItem = dynamic_cast<TTreeViewItem*>(Parent())) {
    parentItem->impl_->item.addChild(item);
  } else if (auto* tree = dynamic_cast<TCustomTreeView*>(Parent())) {
    static_cast<QTreeWidget*>(WidgetOf(tree))->addTopLevelItem(item);
  }
  // The object's own expanded flag is written to the Qt item again after the move.
  item->setExpanded(expanded_);
  // The subtree follows the check box setting of its new tree view, or loses its boxes when there
  // is none.
  UpdateCheckBoxes(TreeView());
}

void TTreeViewItem::CheckChild(TFmxObject* child) {
  // Only tree items may become children of a tree item; anything else throws before it is added.
  if (!dynamic_cast<TTreeViewItem*>(child))
    throw EInvalidOperation(UnicodeString("A tree item cannot hold a ") + child->ClassName());
}
