#include "support/GuiTest.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <string>

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"

void GuiTest::SetUpTestSuite() {
  Application->Initialize();
}

void GuiTest::SetUp() {
  before_.clear();
  for (QWidget* w : QApplication::topLevelWidgets()) before_.push_back(w);
}

void GuiTest::TearDown() {
  Application->ProcessMessages();
  // A window freed with deleteLater is gone only once a loop has handled that; the test's loop may have
  // ended first.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TCommonCustomForm::InstanceCount(), 0) << "a form was left behind";
  const QWidgetList left = QApplication::topLevelWidgets();
  std::string added;
  for (QWidget* w : left) {
    if (std::find(before_.begin(), before_.end(), w) == before_.end())
      added += std::string(" ") + w->metaObject()->className();
  }
  EXPECT_EQ(static_cast<std::size_t>(left.size()), before_.size())
      << "a top-level window was left behind:" << added;
  for (QWidget* w : left) EXPECT_FALSE(w->isVisible()) << "still shown: " << w->metaObject()->className();
}
