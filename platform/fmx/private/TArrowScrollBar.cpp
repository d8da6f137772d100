/*
 * Paints the scroll bar as usual, then, only under a style sheet, draws a filled triangle over
 * each of its two line buttons in the palette's window-text colour.
 */
#include "fmx/private/TArrowScrollBar.h"

#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

// A filled triangle centred in button, pointing along (dx, dy).
void DrawArrow(QPainter& painter, const QRect& button, int dx, int dy) {
  // A style sheet can leave a button no room; then there is nothing to draw on.
  if (button.isEmpty()) return;
  const QPointF c = QRectF(button).center();
  // The base is 2 * half long and the height is half, centred on c. A 16 by 16 button gives half =
  // 16 / 4.5 ≈ 3.6, so the base is about 7 px; the floor of 2 keeps tiny buttons marked.
  const qreal half = std::max<qreal>(2.0, std::min(button.width(), button.height()) / 4.5);
  QPolygonF arrow;
  if (dy != 0) {
    // With dy = -1 the base lies below the centre and the tip above it, so the arrow points up.
    arrow << QPointF(c.x() - half, c.y() - dy * half / 2) << QPointF(c.x() + half, c.y() - dy * half / 2)
          << QPointF(c.x(), c.y() + dy * half / 2);
  } else {
    arrow << QPointF(c.x() - dx * half / 2, c.y() - half) << QPointF(c.x() - dx * half / 2, c.y() + half)
          << QPointF(c.x() + dx * half / 2, c.y());
  }
  painter.drawPolygon(arrow);
}

}  // namespace

void TArrowScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  // Without a style sheet the style draws its own arrows.
  if (!style()->inherits("QStyleSheetStyle")) return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect sub = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, this);
  const QRect add = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  if (orientation() == Qt::Vertical) {
    DrawArrow(painter, sub, 0, -1);
    DrawArrow(painter, add, 0, 1);
  } else {
    DrawArrow(painter, sub, -1, 0);
    DrawArrow(painter, add, 1, 0);
  }
}
