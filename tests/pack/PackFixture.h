#pragma once

#include <gtest/gtest.h>

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"

// Creates the application once (offscreen) and checks after each test that no form is left over.
class PackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Application->Initialize(); }
  void TearDown() override {
    Application->ProcessMessages();
    EXPECT_EQ(TCommonCustomForm::InstanceCount(), 0) << "a form was left over";
  }
};
