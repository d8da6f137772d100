#pragma once

#include <QObject>

// Makes an access key act at once, as on the framework: Qt answers a button's mnemonic with an animated
// click that reports the click about 100 ms after the key, so every page change from the keyboard lagged.
// Installed on the application; it takes only the shortcut events of buttons' own access keys.
class TAccessKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
