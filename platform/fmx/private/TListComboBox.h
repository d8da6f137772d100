#pragma once

#include <QComboBox>

// A drop-down list that shows its focus as the desktop's lists do: with the focus, the selected entry is
// drawn in the selection colours. Qt's styles mark a focused combo box only after the keyboard moved the
// focus, so a box focused when its window opens looked unfocused.
class TListComboBox : public QComboBox {
 public:
  TListComboBox() = default;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
