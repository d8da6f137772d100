#pragma once

#include <QCheckBox>

// A check box whose text can break into lines within the box's width (Qt's own keeps it on one line).
class TWrappingCheckBox : public QCheckBox {
 public:
  TWrappingCheckBox() = default;

  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);
  // Where the text is drawn, within the box.
  QRect TextRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  bool wordWrap_ = false;
};
