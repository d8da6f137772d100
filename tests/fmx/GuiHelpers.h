#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Runs f once control is back in the event loop (inside a modal show or a dialog).
inline void Later(std::function<void()> f, int ms = 0) {
  QTimer::singleShot(ms, QApplication::instance(), std::move(f));
}

// Waits, inside the nested loop of a modal dialog about to open, for that dialog of class D and hands it
// to answer, which closes it. A dialog that never comes fails the test instead of hanging it: after five
// seconds every modal window is rejected.
template <class D>
void AnswerNextDialog(std::function<void(D*)> answer) {
  auto* timer = new QTimer(QApplication::instance());
  auto* clock = new QElapsedTimer();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, answer] {
    if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      answer(dialog);
    } else if (clock->elapsed() > 5000) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      ADD_FAILURE() << "the expected dialog did not open";
      while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
    }
  });
  timer->start(10);
}
