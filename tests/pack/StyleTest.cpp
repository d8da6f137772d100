/*
 * Tests check that, with no style resources present, the built-in style is active, provides every
 * lookup the pack uses with empty rules, and loads into pack controls on a form once the form is
 * shown, including the button's "glyphstyle" resource.
 */
#include <gtest/gtest.h>

#include "fmx/TForm.h"
#include "fmx/TStyleManager.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzkedit_class.h"
#include "pack/tzkpanel_class.h"
#include "support/GuiTest.h"
#include "system/Exception.h"

// This program embeds no style resource: the controls take the framework's plain built-in style.
using BuiltInStyle = GuiTest;

TEST_F(BuiltInStyle, IsActiveWithoutStyleResourcesAndGivesEveryLookupWithoutRules) {
  EXPECT_TRUE(TStyleManager::StyleNames().empty());
  EXPECT_EQ(TStyleManager::ActiveStyle(), "");
  for (const char* lookup : {"buttonstyle", "panelstyle", "editstyle", "memostyle", "comboeditstyle"}) {
    EXPECT_TRUE(TStyleManager::HasLookup(lookup)) << lookup;
    EXPECT_EQ(TStyleManager::Rules(lookup), "") << lookup;
  }
  // Asking for a style that is not present throws EResNotFound and leaves the active style empty.
  EXPECT_THROW(TStyleManager::SetStyle("WIN10STYLE"), EResNotFound);
  EXPECT_EQ(TStyleManager::ActiveStyle(), "");
}

TEST_F(BuiltInStyle, AShownFormOfPackControlsLoadsItAndTheButtonHasItsGlyph) {
  TForm* form = TForm::CreateNew(nullptr);
  auto* panel = new TzkPanel(form);
  panel->SetParent(form);
  auto* edit = new TzkEdit(form);
  edit->SetParent(panel);
  auto* button = new TzkButton(form);
  button->SetParent(panel);
  form->Show();
  EXPECT_TRUE(panel->IsStyleLoaded());
  EXPECT_TRUE(edit->IsStyleLoaded());
  ASSERT_TRUE(button->IsStyleLoaded());
  // The glyph is reached through the loaded style, so it exists only after the form has been
  // shown.
  auto* glyph = dynamic_cast<TControl*>(button->FindStyleResource("glyphstyle"));
  ASSERT_NE(glyph, nullptr);
  button->SetImageAlignment(TAlignLayout::Right);
  EXPECT_EQ(glyph->Align(), TAlignLayout::Right);
  delete form;
}
