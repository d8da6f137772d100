#include "support/GuiTest.h"

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"

void GuiTest::SetUpTestSuite() {
  Application->Initialize();
}

void GuiTest::TearDown() {
  Application->ProcessMessages();
  EXPECT_EQ(TCommonCustomForm::InstanceCount(), 0) << "a form was left behind";
}
