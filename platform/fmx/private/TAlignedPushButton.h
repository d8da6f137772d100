#pragma once

#include <QPushButton>

// A push button whose picture and text sit together at the left, in the middle or at the right of the
// button, as the button's text settings ask (Qt's own button always centres them). Return and Enter press
// it when it has the focus, as Space does.
class TAlignedPushButton : public QPushButton {
 public:
  TAlignedPushButton() = default;

  Qt::Alignment HorzAlignment() const { return horzAlignment_; }
  void SetHorzAlignment(Qt::Alignment alignment);
  // The room the style leaves for the picture and the text, and the width they need.
  QRect ContentsRect() const;
  int LabelWidth() const;
  // Where the picture and text are drawn, within the button.
  QRect LabelRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Qt::Alignment horzAlignment_ = Qt::AlignHCenter;
};
