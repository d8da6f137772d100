/*
 * Registers each form-file class of the framework once by calling every class's StaticClassInfo,
 * whose own static registers the class on its first call. The list holds property holders such as
 * TBounds, TFont and TTextSettings, and components and controls from TAction through
 * TTreeViewItem. Later calls find the static flag already set and do nothing.
 */
#include "fmx/TAction.h"
#include "fmx/TActionList.h"
#include "fmx/TBitmap.h"
#include "fmx/TBounds.h"
#include "fmx/TButton.h"
#include "fmx/TCheckBox.h"
#include "fmx/TComboBox.h"
#include "fmx/TEdit.h"
#include "fmx/TFont.h"
#include "fmx/TForm.h"
#include "fmx/TGlyph.h"
#include "fmx/TImage.h"
#include "fmx/TImageList.h"
#include "fmx/TLabel.h"
#include "fmx/TLayout.h"
#include "fmx/TMemo.h"
#include "fmx/TPanel.h"
#include "fmx/TPosition.h"
#include "fmx/TProgressBar.h"
#include "fmx/TRadioButton.h"
#include "fmx/TStyleBook.h"
#include "fmx/TStyleObject.h"
#include "fmx/TText.h"
#include "fmx/TTextSettings.h"
#include "fmx/TTimer.h"
#include "fmx/TTreeView.h"
#include "fmx/TTreeViewItem.h"
#include "fmx/private/FmxClassList.h"

void RegisterFmxClasses() {
  // The initializer of a function-local static runs once, on the first call, so the loop runs a
  // single time.
  static const bool done = [] {
    for (auto info :
         {&TBounds::StaticClassInfo,       &TPosition::StaticClassInfo,    &TFont::StaticClassInfo,
          &TTextSettings::StaticClassInfo, &TBitmap::StaticClassInfo,      &TAction::StaticClassInfo,
          &TActionList::StaticClassInfo,   &TButton::StaticClassInfo,      &TCheckBox::StaticClassInfo,
          &TComboBox::StaticClassInfo,     &TEdit::StaticClassInfo,        &TForm::StaticClassInfo,
          &TGlyph::StaticClassInfo,        &TImage::StaticClassInfo,       &TImageList::StaticClassInfo,
          &TLabel::StaticClassInfo,        &TLayout::StaticClassInfo,      &TMemo::StaticClassInfo,
          &TPanel::StaticClassInfo,        &TProgressBar::StaticClassInfo, &TRadioButton::StaticClassInfo,
          &TStyleBook::StaticClassInfo,    &TStyleObject::StaticClassInfo, &TText::StaticClassInfo,
          &TTimer::StaticClassInfo,        &TTreeView::StaticClassInfo,    &TTreeViewItem::StaticClassInfo})
      info();
    // The value only marks that registration ran.
    return true;
  }();
  (void)done;
}
