/*
 * Tests of controls against the Qt widgets behind them. WidgetOf reaches a control's widget, and
 * the tests click it or read and set its text directly, so both directions of the link are
 * checked. Most tests build a TForm on the stack, and that form owns every control made with it.
 * Leaving the scope therefore frees them all. The tests cover radio groups, enabled state through
 * parents, action binding, alignment with margins, memo lines, image lists, combo boxes and tree
 * views.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "fmx/TAction.h"
#include "fmx/TActionList.h"
#include "fmx/TBitmap.h"
#include "fmx/TButton.h"
#include "fmx/TCheckBox.h"
#include "fmx/TComboBox.h"
#include "fmx/TForm.h"
#include "fmx/TImageList.h"
#include "fmx/TLabel.h"
#include "fmx/TLayout.h"
#include "fmx/TMemo.h"
#include "fmx/TPanel.h"
#include "fmx/TRadioButton.h"
#include "fmx/TTreeView.h"
#include "fmx/TTreeViewItem.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"
#include "system/TStrings.h"

using ControlTest = GuiTest;

// Radio buttons exclude each other only when they share both group name and parent. Traced: c
// (group "other") and d (other panel) are checked first. Checking a counts one change. Checking b
// then unchecks a, a second change for a, while c and d stay checked.
TEST_F(ControlTest, RadioButtonsOfOneGroupAndParentAreExclusive) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* other = new TPanel(&form);
  other->SetParent(&form);
  auto* a = new TRadioButton(&form);
  auto* b = new TRadioButton(&form);
  auto* c = new TRadioButton(&form);  // another group name
  auto* d = new TRadioButton(&form);  // same group, other parent
  for (auto* r : {a, b, c}) r->SetParent(panel);
  c->SetGroupName("other");
  d->SetParent(other);
  int changesA = 0, changesB = 0;
  a->OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, a);
    ++changesA;
  };
  b->OnChange = [&](TObject*) { ++changesB; };
  c->SetIsChecked(true);
  d->SetIsChecked(true);
  a->SetIsChecked(true);
  EXPECT_EQ(changesA, 1);
  b->SetIsChecked(true);
  EXPECT_FALSE(a->IsChecked());
  EXPECT_TRUE(b->IsChecked());
  EXPECT_TRUE(c->IsChecked());
  EXPECT_TRUE(d->IsChecked());
  EXPECT_EQ(changesA, 2);
  EXPECT_EQ(changesB, 1);
  // A click on the checked button keeps it checked and changes nothing.
  static_cast<QAbstractButton*>(WidgetOf(b))->click();
  EXPECT_TRUE(b->IsChecked());
  EXPECT_EQ(changesB, 1);
  // A click on the unchecked a checks it and unchecks b through the same group rule.
  static_cast<QAbstractButton*>(WidgetOf(a))->click();
  EXPECT_TRUE(a->IsChecked());
  EXPECT_FALSE(b->IsChecked());
}

TEST_F(ControlTest, ADisabledParentDisablesItsChildrenWithoutChangingTheirOwnValue) {
  TForm form(nullptr);
  auto* layout = new TLayout(&form);
  layout->SetParent(&form);
  auto* button = new TButton(&form);
  button->SetParent(layout);
  layout->SetEnabled(false);
  // Enabled is the control's own value, while AbsoluteEnabled also takes the parents into account;
  // the widget follows the absolute value.
  EXPECT_TRUE(button->Enabled());
  EXPECT_FALSE(button->AbsoluteEnabled());
  EXPECT_FALSE(WidgetOf(button)->isEnabled());
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  // QAbstractButton::click does nothing on a disabled widget, so OnClick cannot run.
  static_cast<QPushButton*>(WidgetOf(button))->click();
  EXPECT_EQ(clicks, 0);
  layout->SetEnabled(true);
  EXPECT_TRUE(button->AbsoluteEnabled());
  static_cast<QPushButton*>(WidgetOf(button))->click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlTest, AnActionBoundButtonFollowsTheActionAndRunsIt) {
  TForm form(nullptr);
  auto* list = new TActionList(&form);
  auto* action = new TAction(&form);
  action->SetActionList(list);
  action->SetText("&Next");
  int runs = 0;
  action->OnExecute = [&](TObject* sender) {
    EXPECT_EQ(sender, action);
    ++runs;
  };
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetAction(action);
  // The action's text is copied to the button and to the widget, and the "&" is kept for Qt to
  // show as a mnemonic.
  EXPECT_EQ(button->Text(), "&Next");
  EXPECT_EQ(FromQString(static_cast<QPushButton*>(WidgetOf(button))->text()), "&Next");
  static_cast<QPushButton*>(WidgetOf(button))->click();
  EXPECT_EQ(runs, 1);
  action->SetEnabled(false);
  EXPECT_FALSE(button->Enabled());
  action->SetText("&Install");
  EXPECT_EQ(button->Text(), "&Install");
  // Click goes through the action, which refuses to run while disabled.
  button->Click();
  EXPECT_EQ(runs, 1) << "a disabled action does not run";
  action->SetEnabled(true);
  EXPECT_TRUE(button->Enabled());
  EXPECT_EQ(list->ActionCount(), 1);
  // Freeing the action clears the button's Action and takes the action off its list.
  delete action;
  EXPECT_EQ(button->Action(), nullptr);
  EXPECT_EQ(list->ActionCount(), 0);
}

TEST_F(ControlTest, AlignPlacesControlsInTheParentWithTheirMargins) {
  TForm form(nullptr);
  // Traced in the form of 400 by 300: the top panel takes 0..50. The bottom panel is 40 high with
  // a bottom margin of 4, so it spans 256..296. The client fills the rest with a left margin of
  // 10, giving 10,50 to 400,256. The centred label is 100 by 20 in a client of 390 by 206, so it
  // lands at (390-100)/2 = 145 and (206-20)/2 = 93. The 8,16 from SetBounds is discarded.
  form.SetClientWidth(400);
  form.SetClientHeight(300);
  auto* top = new TPanel(&form);
  top->SetParent(&form);
  top->SetHeight(50);
  top->SetAlign(TAlignLayout::Top);
  auto* bottom = new TPanel(&form);
  bottom->SetParent(&form);
  bottom->SetHeight(40);
  bottom->Margins()->SetBottom(4);
  bottom->SetAlign(TAlignLayout::Bottom);
  auto* client = new TLayout(&form);
  client->SetParent(&form);
  client->Margins()->SetLeft(10);
  client->SetAlign(TAlignLayout::Client);
  auto* centered = new TLabel(&form);
  centered->SetParent(client);
  centered->SetBounds(8, 16, 100, 20);
  centered->SetAlign(TAlignLayout::Center);

  struct Row {
    TControl* c;
    TRectF r;
  };
  for (auto [c, r] : {Row{top, {0, 0, 400, 50}}, Row{bottom, {0, 256, 400, 296}},
                      Row{client, {10, 50, 400, 256}}, Row{centered, {145, 93, 245, 113}}}) {
    EXPECT_EQ(c->BoundsRect(), r) << c->ClassName();
  }
  QRect g = WidgetOf(client)->geometry();
  // QRect takes x, y, width and height, while TRectF above is given as left, top, right and
  // bottom; both describe the same client area.
  EXPECT_EQ(g, QRect(10, 50, 390, 206));
  form.SetClientHeight(400);
  // Bottom alignment is redone on resize: 400 - 4 - 40 = 356.
  EXPECT_EQ(bottom->Position()->Y(), 356);
}

TEST_F(ControlTest, MemoLinesAndTheWidgetShowTheSameText) {
  TForm form(nullptr);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->Lines()->Add("Saving file:C:\\a");
  memo->Lines()->Add("second");
  auto* edit = static_cast<QPlainTextEdit*>(WidgetOf(memo));
  // Lines are joined with "\n" in the widget; the backslash in the first line is plain text.
  EXPECT_EQ(FromQString(edit->toPlainText()), "Saving file:C:\\a\nsecond");
  // Text typed into the widget is split back into Lines.
  edit->setPlainText("typed\nby user");
  ASSERT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Get(1), "by user");
  memo->Lines()->Clear();
  EXPECT_TRUE(edit->toPlainText().isEmpty());
}

TEST_F(ControlTest, ImageListGivesBitmapsAtTheAskedSizeAndNullBeyondTheList) {
  TImageList list(nullptr);
  TBitmap red(4, 2);
  red.Clear(0xFFFF0000);
  EXPECT_EQ(list.Add(&red), 0);
  EXPECT_EQ(list.Count(), 1);
  // The 4 by 2 source is scaled to the asked 40 by 20; a solid fill gives the same value at any
  // inner pixel.
  TBitmap* b = list.Bitmap(TSizeF(40, 20), 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Width(), 40);
  EXPECT_EQ(b->Height(), 20);
  EXPECT_EQ(b->Pixel(10, 10), 0xFFFF0000u);
  // With one image, index 1 is past the end and -1 is before it; both give nullptr instead of
  // throwing.
  EXPECT_EQ(list.Bitmap(TSizeF(40, 20), 1), nullptr);
  EXPECT_EQ(list.Bitmap(TSizeF(40, 20), -1), nullptr);
}

TEST_F(ControlTest, ComboBoxSelectionAndTreeViewItems) {
  TForm form(nullptr);
  auto* combo = new TComboBox(&form);
  combo->SetParent(&form);
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  combo->Items()->Add("English");
  combo->Items()->Add("Spanish");
  combo->SetItemIndex(1);
  // Setting the index it already has fires no OnChange, so two calls count once.
  combo->SetItemIndex(1);
  EXPECT_EQ(changes, 1);
  // With two items, 5 is out of range and leaves no selection (-1).
  combo->SetItemIndex(5);
  EXPECT_EQ(combo->ItemIndex(), -1);

  auto* tree = new TTreeView(&form);
  tree->SetParent(&form);
  auto* root = new TTreeViewItem(&form);
  root->SetText("Root 1");
  // The items are owned by the form but placed into the tree with AddObject; Count counts only
  // top-level items.
  tree->AddObject(root);
  auto* child = new TTreeViewItem(&form);
  root->AddObject(child);
  int checks = 0;
  // A check change on any item, however deep, is reported by the tree with the item as sender.
  tree->OnChangeCheck = [&](TObject* sender) {
    EXPECT_EQ(sender, child);
    ++checks;
  };
  child->SetIsChecked(true);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(tree->Count(), 1);
  EXPECT_EQ(tree->GetTreeItem(0)->Count(), 1);
  EXPECT_EQ(tree->GetTreeItem(0)->ItemByIndex(0), child);
  EXPECT_EQ(tree->GetTreeItem(1), nullptr);
}

TEST_F(ControlTest, TreeItemsShowCheckBoxesOnlyWhileTheTreeShowsThem) {
  TForm form(nullptr);
  auto* tree = new TTreeView(&form);
  tree->SetParent(&form);
  auto* root = new TTreeViewItem(&form);
  tree->AddObject(root);
  auto* child = new TTreeViewItem(&form);
  root->AddObject(child);
  // The state is stored while no boxes are shown and appears once they are.
  child->SetIsChecked(true);
  // A box counts only when the item has both a check-state value and the user-checkable flag.
  auto hasBox = [](TTreeViewItem* item) {
    const QTreeWidgetItem& qt = item->Impl()->item;
    return qt.data(0, Qt::CheckStateRole).isValid() && (qt.flags() & Qt::ItemIsUserCheckable);
  };
  EXPECT_FALSE(tree->ShowCheckboxes());
  EXPECT_FALSE(hasBox(root));
  EXPECT_FALSE(hasBox(child));

  tree->SetShowCheckboxes(true);
  EXPECT_TRUE(hasBox(root));
  EXPECT_TRUE(hasBox(child));
  EXPECT_EQ(child->Impl()->item.checkState(0), Qt::Checked);
  EXPECT_EQ(root->Impl()->item.checkState(0), Qt::Unchecked);
  // An item hung into a tree that shows boxes gets one, with its own state.
  auto* late = new TTreeViewItem(&form);
  late->SetIsChecked(true);
  root->AddObject(late);
  EXPECT_TRUE(hasBox(late));
  EXPECT_EQ(late->Impl()->item.checkState(0), Qt::Checked);

  // Hiding the boxes removes both the check-state value and the flag, but IsChecked is kept on the
  // items.
  tree->SetShowCheckboxes(false);
  EXPECT_FALSE(hasBox(child));
  EXPECT_FALSE(hasBox(late));
  EXPECT_TRUE(child->IsChecked()) << "hiding the boxes keeps the check states";
  EXPECT_TRUE(late->IsChecked());
}
