/*
 * Tests of forms built from a form file embedded in the test program. A form's constructor
 * registers its class and then calls LoadFormResource, which reads the file into it. Judging by
 * the two form classes here, the file is found under the class name in capitals. The tests check
 * the values read, the shown window's role, title and access key, and the error raised when the
 * file is absent.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "fmx/TButton.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TForm.h"
#include "fmx/TLabel.h"
#include "fmx/private/FmxPrivate.h"
#include "support/GuiTest.h"
#include "system/Exception.h"

namespace {

// A form class with its form file embedded into this test program as "TFMXTESTFORM".
class TFmxTestForm : public TForm {
 public:
  explicit TFmxTestForm(TComponent* owner) : TForm(owner) {
    // Registration must come before LoadFormResource so that fields and methods can be found by
    // name while reading.
    StaticClassInfo();
    LoadFormResource();
  }
  static const TClassInfo& StaticClassInfo() {
    static TClassInfo& info = []() -> TClassInfo& {
      auto c = RegisterFmxClass<TFmxTestForm, TForm>("TFmxTestForm");
      c.Field("LabelTitle", &TFmxTestForm::LabelTitle);
      c.Field("btnNext", &TFmxTestForm::btnNext);
      c.Method("FormCreate", &TFmxTestForm::FormCreate);
      c.Method("btnNextClick", &TFmxTestForm::btnNextClick);
      return c.Info();
    }();
    return info;
  }
  // True only if btnNext was bound before OnCreate ran.
  void FormCreate(TObject*) { createdWithButton = btnNext != nullptr; }
  void btnNextClick(TObject*) { ++nexts; }

  TLabel* LabelTitle = nullptr;
  TButton* btnNext = nullptr;
  bool createdWithButton = false;
  int nexts = 0;
};

// A form class whose form file is not embedded.
class TNoResourceForm : public TForm {
 public:
  explicit TNoResourceForm(TComponent* owner) : TForm(owner) { LoadFormResource(); }
};

}  // namespace

using FormResourceTest = GuiTest;

TEST_F(FormResourceTest, TheEmbeddedFormFileBuildsTheFormAndRunsOnCreate) {
  auto* form = new TFmxTestForm(nullptr);
  EXPECT_EQ(form->Name(), "FmxTestForm");
  EXPECT_EQ(form->Caption(), "Kelvory test");
  EXPECT_EQ(form->ClientWidth(), 320);
  EXPECT_EQ(form->ClientHeight(), 120);
  // A form file gives the client size; the frame comes on top of it.
  EXPECT_EQ(FormWidgetOf(form)->size(), QSize(320, 120));
  EXPECT_EQ(form->Width(), 320 + 16);
  EXPECT_EQ(form->Height(), 120 + 39);
  ASSERT_NE(form->btnNext, nullptr);
  ASSERT_NE(form->LabelTitle, nullptr);
  EXPECT_TRUE(form->createdWithButton) << "OnCreate runs after the fields are bound";
  EXPECT_EQ(form->btnNext->Text(), "&Next");
  // The "&&" stays in Text as written; it is shown as a single ampersand.
  EXPECT_EQ(form->LabelTitle->Text(), "Fish && Chips");
  EXPECT_EQ(form->btnNext->Position()->X(), 230);
  delete form;
}

TEST_F(FormResourceTest, TheShownFormCarriesItsNameAsWindowRoleAndAnswersItsAccessKey) {
  auto* form = new TFmxTestForm(nullptr);
  form->Show();
  QWidget* window = FormWidgetOf(form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_EQ(window->windowRole(), "FmxTestForm");
  EXPECT_EQ(window->windowTitle(), "Kelvory test");
  QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
  // Polls for up to 1000 ms until the click has run.
  EXPECT_TRUE(QTest::qWaitFor([form] { return form->nexts == 1; }, 1000));
  delete form;
}

TEST_F(FormResourceTest, AFormClassWithoutItsFormFileRaisesResourceNotFound) {
  try {
    // The constructor throws, so the object is never fully built and the catch sees only the
    // exception.
    TNoResourceForm form(nullptr);
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource TNORESOURCEFORM not found");
  }
}
