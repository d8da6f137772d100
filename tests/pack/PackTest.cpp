/*
 * Tests for the pack's control classes check the StyleLookup their constructors set and that each
 * unit's registration adds its class to the palette page and to the class registry. They also
 * check when TzkLayout fires OnEnabledChanged, how TzkActionList switches its actions on and off,
 * and TzkComboBox's SelectFirstItem. Controls and actions are owned by a TForm on the stack, so
 * the form frees them when the test ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fmx/Palette.h"
#include "fmx/TAction.h"
#include "fmx/TClassInfo.h"
#include "fmx/TForm.h"
#include "pack/tzkactionlist_class.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkcheckbox_class.h"
#include "pack/tzkcombobox_class.h"
#include "pack/tzkedit_class.h"
#include "pack/tzkeditpath_class.h"
#include "pack/tzkglyph_class.h"
#include "pack/tzkimage_class.h"
#include "pack/tzkimagelist_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzklayout_class.h"
#include "pack/tzkmemo_class.h"
#include "pack/tzkpanel_class.h"
#include "pack/tzkprogressbar_class.h"
#include "pack/tzkradiobutton_class.h"
#include "pack/tzktext_class.h"
#include "pack/tzktimer_class.h"
#include "support/GuiTest.h"
#include "system/TStrings.h"

using Pack = GuiTest;

TEST_F(Pack, ConstructorsSetTheStyleLookupOfTheFamilyTable) {
  TForm form(nullptr);
  struct Row {
    std::function<TStyledControl*()> make;
    const char* lookup;
  };
  // Button and label start with an empty lookup, the path edit shares "editstyle" with the plain
  // edit, and the combo box uses "comboeditstyle".
  const Row rows[] = {
      {[&] { return new TzkButton(&form); }, ""},
      {[&] { return new TzkLabel(&form); }, ""},
      {[&] { return new TzkPanel(&form); }, "panelstyle"},
      {[&] { return new TzkMemo(&form); }, "memostyle"},
      {[&] { return new TzkEdit(&form); }, "editstyle"},
      {[&] { return new TzkEditPath(&form); }, "editstyle"},
      {[&] { return new TzkCheckBox(&form); }, "checkboxstyle"},
      {[&] { return new TzkRadioButton(&form); }, "radiobuttonstyle"},
      {[&] { return new TzkComboBox(&form); }, "comboeditstyle"},
      {[&] { return new TzkProgressBar(&form); }, "progressbarstyle"},
  };
  for (const Row& row : rows) {
    TStyledControl* c = row.make();
    // The class name is printed with the failure so the failing row can be identified.
    EXPECT_EQ(c->StyleLookup(), row.lookup) << c->ClassName();
  }
}

TEST_F(Pack, EveryUnitRegistersItsOwnClassOnThePalettePage) {
  using Register = void (*)();
  const std::pair<Register, const char*> units[] = {
      {tzkbutton_class::RegisterPackComponent, "TzkButton"},
      {tzklabel_class::RegisterPackComponent, "TzkLabel"},
      {tzkpanel_class::RegisterPackComponent, "TzkPanel"},
      {tzklayout_class::RegisterPackComponent, "TzkLayout"},
      {tzkmemo_class::RegisterPackComponent, "TzkMemo"},
      {tzkedit_class::RegisterPackComponent, "TzkEdit"},
      {tzkeditpath_class::RegisterPackComponent, "TzkEditPath"},
      {tzkcheckbox_class::RegisterPackComponent, "TzkCheckBox"},
      {tzkradiobutton_class::RegisterPackComponent, "TzkRadioButton"},
      {tzkcombobox_class::RegisterPackComponent, "TzkComboBox"},
      {tzkprogressbar_class::RegisterPackComponent, "TzkProgressBar"},
      {tzktimer_class::RegisterPackComponent, "TzkTimer"},
      {tzkimage_class::RegisterPackComponent, "TzkImage"},
      {tzkimagelist_class::RegisterPackComponent, "TzkImageList"},
      {tzkglyph_class::RegisterPackComponent, "TzkGlyph"},
      {tzktext_class::RegisterPackComponent, "TzkText"},
      {tzkactionlist_class::RegisterPackComponent, "TzkActionList"},
  };
  // The count starts from whatever is already on the page, so the test does not depend on earlier
  // registrations.
  size_t before = PaletteClasses("zandrik fmx").size();
  for (auto& [reg, name] : units) {
    reg();
    auto classes = PaletteClasses("zandrik fmx");
    // Each registration has to add exactly one class and add it last. With 17 units the page ends
    // with 17 more entries than it started with.
    ASSERT_EQ(classes.size(), ++before);
    EXPECT_EQ(classes.back(), name);
    // The form files find the class by name without any code naming it first.
    EXPECT_NE(TClassInfo::Find(name), nullptr) << name;
  }
}

TEST_F(Pack, LayoutReportsEachRealChangeOfItsOwnEnabledOnce) {
  TForm form(nullptr);
  auto* outer = new TzkLayout(&form);
  outer->SetParent(&form);
  auto* layout = new TzkLayout(&form);
  layout->SetParent(outer);
  std::vector<bool> seen;
  layout->OnEnabledChanged = [&](TObject* sender) {
    EXPECT_EQ(sender, layout);
    seen.push_back(layout->Enabled());
  };
  // Only a real change of the layout's own Enabled fires the event. Setting true when already true
  // fires nothing, and of false, false, true only the first false and the true fire, giving
  // {false, true}.
  layout->SetEnabled(true);
  EXPECT_TRUE(seen.empty()) << "the value it already has fires nothing";
  layout->SetEnabled(false);
  layout->SetEnabled(false);
  layout->SetEnabled(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  // Disabling the parent changes the layout's AbsoluteEnabled but not its own Enabled, so its
  // event does not fire.
  outer->SetEnabled(false);
  EXPECT_EQ(seen.size(), 2u) << "a parent's change does not fire the layout's event";
  EXPECT_FALSE(layout->AbsoluteEnabled());
}

TEST_F(Pack, ActionListEnablesAndDisablesEveryAction) {
  TForm form(nullptr);
  auto* list = new TzkActionList(&form);
  // The enabling calls return 0 even when the list holds no actions.
  EXPECT_EQ(list->SetActionsEnabled(false), 0) << "a list without actions";
  auto* a = new TAction(&form);
  auto* b = new TAction(&form);
  auto* loose = new TAction(&form);
  // Only actions joined to the list through SetActionList are switched. Being owned by the same
  // form does not make an action part of the list.
  a->SetActionList(list);
  b->SetActionList(list);
  EXPECT_EQ(list->DisableActions(), 0);
  EXPECT_FALSE(a->Enabled());
  EXPECT_FALSE(b->Enabled());
  EXPECT_TRUE(loose->Enabled()) << "an action of no list is left alone";
  EXPECT_EQ(list->EnableActions(), 0);
  EXPECT_TRUE(a->Enabled());
  EXPECT_TRUE(b->Enabled());
}

TEST_F(Pack, ComboBoxSelectFirstItem) {
  TForm form(nullptr);
  auto* combo = new TzkComboBox(&form);
  combo->Items()->Add("English");
  combo->Items()->Add("Spanish");
  // Starting from index 1 shows that SelectFirstItem really moves the selection back to 0.
  combo->SetItemIndex(1);
  // The call returns 0, and the selection is then index 0.
  EXPECT_EQ(combo->SelectFirstItem(), 0);
  EXPECT_EQ(combo->ItemIndex(), 0);
}
