#include "fmx/private/TAlignedPushButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The gap the styles leave between a button's picture and its text.
constexpr int kIconSpacing = 4;

}  // namespace

void TAlignedPushButton::SetHorzAlignment(Qt::Alignment alignment) {
  if (alignment == horzAlignment_) return;
  horzAlignment_ = alignment;
  update();
}

QRect TAlignedPushButton::ContentsRect() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

int TAlignedPushButton::LabelWidth() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  // Measured as the label control measures it.
  int width = option.fontMetrics.boundingRect(ContentsRect(), Qt::AlignVCenter | Qt::TextShowMnemonic, text())
                  .width();
  if (!icon().isNull()) width += option.iconSize.width() + (text().isEmpty() ? 0 : kIconSpacing);
  return width;
}

QRect TAlignedPushButton::LabelRect() const {
  QRect contents = ContentsRect();
  if (horzAlignment_ == Qt::AlignHCenter) return contents;
  int width = LabelWidth();
  // Too long to move: centred, it is clipped evenly as Qt clips it.
  if (width >= contents.width()) return contents;
  QRect label(contents.left(), contents.top(), width, contents.height());
  if (horzAlignment_ == Qt::AlignRight) label.moveRight(contents.right());
  return label;
}

void TAlignedPushButton::paintEvent(QPaintEvent* event) {
  if (horzAlignment_ == Qt::AlignHCenter) {
    QPushButton::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  QStyleOptionButton label = option;
  // The label control centres what it draws within its rectangle; a rectangle just wide enough puts it
  // where the alignment asks.
  label.rect = LabelRect();
  painter.drawControl(QStyle::CE_PushButtonLabel, label);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

void TAlignedPushButton::keyPressEvent(QKeyEvent* event) {
  const bool confirm = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!confirm || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QPushButton::keyPressEvent(event);
    return;
  }
  // One press, one click: a held key must not page through the wizard.
  if (!event->isAutoRepeat()) click();
  event->accept();
}
