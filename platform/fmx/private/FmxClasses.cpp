#include "../TAction.h"
#include "../TActionList.h"
#include "../TBitmap.h"
#include "../TBounds.h"
#include "../TButton.h"
#include "../TCheckBox.h"
#include "../TComboBox.h"
#include "../TEdit.h"
#include "../TFont.h"
#include "../TForm.h"
#include "../TGlyph.h"
#include "../TImage.h"
#include "../TImageList.h"
#include "../TLabel.h"
#include "../TLayout.h"
#include "../TMemo.h"
#include "../TPanel.h"
#include "../TPosition.h"
#include "../TProgressBar.h"
#include "../TRadioButton.h"
#include "../TStyleBook.h"
#include "../TStyleObject.h"
#include "../TText.h"
#include "../TTextSettings.h"
#include "../TTimer.h"
#include "../TTreeView.h"
#include "../TTreeViewItem.h"
#include "FmxClassList.h"

void RegisterFmxClasses() {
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
    return true;
  }();
  (void)done;
}
