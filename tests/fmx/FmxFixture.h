#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"

// Creates the application once (offscreen) and checks after each test that no form and no top-level
// window (a message box, a dialog, a control's widget) is left over.
class FmxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Application->Initialize(); }
  void SetUp() override { topLevels_ = QApplication::topLevelWidgets().size(); }
  void TearDown() override {
    Application->ProcessMessages();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TCommonCustomForm::InstanceCount(), 0) << "a form was left over";
    QWidgetList left = QApplication::topLevelWidgets();
    EXPECT_EQ(left.size(), topLevels_) << "a top-level window was left over";
    for (QWidget* w : left) EXPECT_FALSE(w->isVisible()) << "still shown: " << w->metaObject()->className();
  }

 private:
  qsizetype topLevels_ = 0;
};
