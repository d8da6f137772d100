/*
 * Paints the combo box, then, while it has the focus, is not editable and has an entry chosen,
 * fills its text field with the highlight colour so the label is drawn in highlighted-text
 * colours.
 */
#include "fmx/private/TListComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

void TListComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (hasFocus() && !isEditable() && currentIndex() >= 0) {
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field.adjusted(1, 1, -1, -1), option.palette.brush(QPalette::Highlight));
    option.palette.setBrush(QPalette::ButtonText, option.palette.brush(QPalette::HighlightedText));
    option.palette.setBrush(QPalette::Text, option.palette.brush(QPalette::HighlightedText));
  }
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
