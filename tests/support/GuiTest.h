#pragma once

#include <gtest/gtest.h>

// A test with the application object up; it fails when a test leaves a form behind.
class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void TearDown() override;
};
