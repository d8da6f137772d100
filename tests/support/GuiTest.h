#pragma once

#include <gtest/gtest.h>

#include <vector>

// A test with the application object up (offscreen). After each test no form may be left, and no
// top-level window (a message box, a dialog, a control's widget without a parent) beyond those there
// before it; none of them may still be shown.
class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

 private:
  // The top-level windows there before the test, only compared by address.
  std::vector<const void*> before_;
};
