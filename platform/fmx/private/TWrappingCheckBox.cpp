/*
 * Draws a QCheckBox whose label can wrap onto several lines when wordWrap_ is set. The style first
 * draws the indicator with the text removed, then the label is drawn wrapped into the style's
 * contents rectangle. Clicks anywhere in the widget toggle it. With wrapping off, painting and
 * hit-testing fall back to QCheckBox.
 */
#include "fmx/private/TWrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void TWrappingCheckBox::SetWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  update();
}

QRect TWrappingCheckBox::TextRect() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
}

void TWrappingCheckBox::paintEvent(QPaintEvent* event) {
  if (!wordWrap_) {
    QCheckBox::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QStyleOptionButton indicator = option;
  // Without its text, CE_CheckBox draws only the indicator, leaving the label to the wrapped
  // drawItemText call below.
  indicator.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, indicator);
  int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
  if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
  style()->drawItemText(&painter, TextRect(), flags, option.palette, isEnabled(), option.text,
                        QPalette::WindowText);
}

bool TWrappingCheckBox::hitButton(const QPoint& pos) const {
  // The style's click area is the one-line text; a wrapped text's further lines are part of the box too.
  return wordWrap_ ? rect().contains(pos) : QCheckBox::hitButton(pos);
}
