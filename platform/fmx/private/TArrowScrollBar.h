#pragma once

#include <QScrollBar>

// A scroll bar that draws the arrows of its two line buttons itself when a style sheet shapes the bar:
// Qt's style sheets can colour the track, the thumb and the buttons but draw no arrow on a shaped button.
// The arrows take the bar's text colour (the style's "color").
class TArrowScrollBar : public QScrollBar {
 public:
  explicit TArrowScrollBar(Qt::Orientation orientation) : QScrollBar(orientation) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};
