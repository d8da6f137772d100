#include "GuiTest.h"

#include "TApplication.h"
#include "TCommonCustomForm.h"

void GuiTest::SetUpTestSuite() {
  Application->Initialize();
}

void GuiTest::TearDown() {
  Application->ProcessMessages();
  EXPECT_EQ(TCommonCustomForm::InstanceCount(), 0) << "a form was left behind";
}
