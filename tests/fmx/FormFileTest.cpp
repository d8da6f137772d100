/*
 * Tests of reading form text into a registered form class. The reader creates each object by its
 * class name and sets its properties. It binds events to methods by name and fills the class's
 * fields with the components of the same names. Errors come as EReadError naming the source and
 * the 1-based line. The writer's output must read back to the same text. Deep nesting is capped at
 * 256 levels, and nesting must cost about what the same objects side by side cost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "fmx/TAction.h"
#include "fmx/TActionList.h"
#include "fmx/TButton.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TForm.h"
#include "fmx/TFormWriter.h"
#include "fmx/TLabel.h"
#include "fmx/TMemo.h"
#include "fmx/TPanel.h"
#include "support/GuiTest.h"
#include "system/Exception.h"
#include "system/TStrings.h"

namespace {

// A form class as a page declares it: published fields and methods bound by name.
class TSampleForm : public TForm {
 public:
  // Registering in the constructor makes the class, fields and methods known by name before any
  // reading; the static local is set up only once however many forms are made.
  explicit TSampleForm(TComponent* owner) : TForm(owner) { StaticClassInfo(); }
  static const TClassInfo& StaticClassInfo() {
    static TClassInfo& info = []() -> TClassInfo& {
      // These names must match the form text: OnCreate = FormCreate, and objects named btnNext and
      // MemoLog.
      auto c = RegisterFmxClass<TSampleForm, TForm>("TSampleForm");
      c.Field("zkPanel1", &TSampleForm::zkPanel1);
      c.Field("btnNext", &TSampleForm::btnNext);
      c.Field("MemoLog", &TSampleForm::MemoLog);
      c.Method("FormCreate", &TSampleForm::FormCreate);
      c.Method("FormClose", &TSampleForm::FormClose);
      c.Method("actionNextExecute", &TSampleForm::actionNextExecute);
      return c.Info();
    }();
    return info;
  }
  void FormCreate(TObject*) { created = true; }
  // Refusing the close shows that OnClose really reached this method.
  void FormClose(TObject*, TCloseAction& action) { action = caNone; }
  void actionNextExecute(TObject*) { ++nexts; }

  TPanel* zkPanel1 = nullptr;
  TButton* btnNext = nullptr;
  TMemo* MemoLog = nullptr;
  bool created = false;
  int nexts = 0;
};

const char* kSample = R"(object Form7: TSampleForm
  Caption = 'Form7'
  ClientHeight = 430
  ClientWidth = 603
  Position = ScreenCenter
  OnCreate = FormCreate
  OnClose = FormClose
  object zkPanel1: TPanel
    Align = Top
    Size.Height = 49
    Height = 49
    TabOrder = 0
    object LabelInstalling: TLabel
      AutoSize = True
      Position.X = 6
      Position.Y = 4
      TextSettings.WordWrap = False
      TextSettings.Font.Style = [fsBold]
      Text = 'It''s #1'#13#10'line two'
    end
  end
  object MemoLog: TMemo
    Position.X = 14.5
    Position.Y = 45
    Width = 573
    Height = 284
    ReadOnly = True
    Lines.Strings = (
      'first'
      'sec' +
      'ond')
  end
  object btnNext: TButton
    Action = actionNext
    Position.X = 507
    Position.Y = 399
  end
  object zkActionList1: TActionList
    object actionNext: TAction
      Text = '&Next'
      OnExecute = actionNextExecute
    end
  end
end
)";

// Replaces only the first occurrence of from.
UnicodeString Replace(const char* text, const std::string& from, const std::string& to) {
  std::string s(text);
  s.replace(s.find(from), from.size(), to);
  return UnicodeString(s);
}

}  // namespace

using FormFileTest = GuiTest;

TEST_F(FormFileTest, ReadsComponentsPropertiesEventsAndFields) {
  TSampleForm::StaticClassInfo();
  // "Size.Height" is not a property of ours: take it out first.
  auto* form = new TSampleForm(nullptr);
  // The second argument is the source name that error messages start with.
  form->LoadFromText(Replace(kSample, "    Size.Height = 49\n", ""), "TFORM7");
  EXPECT_TRUE(form->created);
  EXPECT_EQ(form->Name(), "Form7");
  EXPECT_EQ(form->Caption(), "Form7");
  EXPECT_EQ(form->ClientWidth(), 603);
  ASSERT_NE(form->btnNext, nullptr);
  ASSERT_NE(form->MemoLog, nullptr);
  // Align = Top stretches the panel to the client width of 603.
  EXPECT_EQ(form->zkPanel1->Width(), 603) << "aligned to the top";
  EXPECT_EQ(form->btnNext->Text(), "&Next") << "the action was bound after it was read";
  form->btnNext->Click();
  EXPECT_EQ(form->nexts, 1);
  auto* label = static_cast<TLabel*>(form->FindComponent("LabelInstalling"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Parent(), form->zkPanel1);
  // Doubled quotes become one quote, and #13#10 becomes CR LF joined to the quoted pieces.
  EXPECT_EQ(label->Text(), "It's #1\r\nline two");
  EXPECT_TRUE(label->TextSettings()->Font()->Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(form->MemoLog->Position()->X(), 14.5f);
  EXPECT_EQ(form->MemoLog->Lines()->Count(), 2);
  // 'sec' + 'ond' is one line, not two.
  EXPECT_EQ(form->MemoLog->Lines()->Get(1), "second");
  TCloseAction action = caHide;
  form->OnClose(form, action);
  EXPECT_EQ(action, caNone);
  delete form;
}

TEST_F(FormFileTest, ABrokenFormFileNamesTheSourceLineAndName) {
  struct Case {
    std::string from, to, expected;
  };
  const Case cases[] = {
      {"    Size.Height = 49\n", "    Size.Height = 49\n",
       "TFORM7(10): Unknown property Size.Height of zkPanel1"},
      {"object btnNext: TButton", "object btnNext: TFancyButton", "TFORM7(32): Unknown class TFancyButton"},
      {"OnExecute = actionNextExecute", "OnExecute = actionGoExecute",
       "TFORM7(40): Unknown method actionGoExecute of TSampleForm"},
      {"object MemoLog: TMemo", "object MemoLog2: TMemo", "No component for the field MemoLog"},
      {"Action = actionNext", "Action = actionMissing",
       "TFORM7(33): Invalid reference actionMissing for Action"},
      {"ReadOnly = True", "ReadOnly = 1", "TFORM7(26): Invalid property value for ReadOnly"},
      {"'first'", "'first", "TFORM7(28): Unterminated string"},
      {"'first'", "#65536", "TFORM7(28): Character code out of range"},
      {"'first'", "#5999999999999999999999999999999", "TFORM7(28): Character code out of range"},
  };
  for (const Case& c : cases) {
    UnicodeString text = Replace(kSample, c.from, c.to);
    if (c.from != "    Size.Height = 49\n")
      text = Replace(Replace(kSample, "    Size.Height = 49\n", "").ToUtf8().c_str(), c.from, c.to);
    auto* form = new TSampleForm(nullptr);
    try {
      form->LoadFromText(text, "TFORM7");
      ADD_FAILURE() << "no error for " << c.to;
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message.ToUtf8().find(c.expected), std::string::npos) << e.Message;
    }
    // After an error, the components read so far are freed and OnCreate never runs.
    EXPECT_EQ(form->ComponentCount(), 0) << "the components read so far are freed: " << c.expected;
    EXPECT_FALSE(form->created);
    delete form;
  }
}

TEST_F(FormFileTest, WriterLeavesOutDefaultsAndReadsBackTheSame) {
  TForm* form = TForm::CreateNew(nullptr);
  form->SetName("Form1");
  form->SetCaption("It's");
  auto* panel = new TPanel(form);
  panel->SetName("zkPanel1");
  panel->SetParent(form);
  panel->SetAlign(TAlignLayout::Top);
  panel->Margins()->SetTop(4);
  auto* memo = new TMemo(form);
  memo->SetName("Memo1");
  memo->SetParent(panel);
  memo->Lines()->Add("a'b");
  memo->Lines()->Add("");
  // The writer ends lines with CR LF, indents two spaces per level, doubles quotes, and leaves out
  // values that equal the default (Margins.Left, Enabled).
  UnicodeString text = TFormWriter::Write(form);
  std::string s = text.ToUtf8();
  EXPECT_NE(s.find("object Form1: TForm\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("  Caption = 'It''s'\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("    Align = Top\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("    Margins.Top = 4\r\n"), std::string::npos) << s;
  EXPECT_EQ(s.find("Margins.Left"), std::string::npos) << s;
  EXPECT_EQ(s.find("Enabled"), std::string::npos) << "Enabled = True is the default: " << s;
  // Memo1 is written inside zkPanel1 because the panel is its parent, not because of its owner.
  EXPECT_NE(s.find("    object Memo1: TMemo\r\n"), std::string::npos) << "nested in its parent: " << s;
  EXPECT_NE(s.find("'a''b'"), std::string::npos) << s;

  TForm* back = TForm::CreateNew(nullptr);
  back->LoadFromText(text, "written");
  auto* memo2 = static_cast<TMemo*>(back->FindComponent("Memo1"));
  ASSERT_NE(memo2, nullptr);
  EXPECT_EQ(memo2->Lines()->Count(), 2);
  EXPECT_EQ(memo2->Lines()->Get(0), "a'b");
  EXPECT_EQ(static_cast<TPanel*>(back->FindComponent("zkPanel1"))->Margins()->Top(), 4);
  // A second write of what was read must equal the first text exactly.
  EXPECT_EQ(TFormWriter::Write(back), text);
  delete back;
  delete form;
}

namespace {

// A form file with panels: each inside the one before (nested), or all side by side in the form.
UnicodeString PanelsFormFile(int panels, bool nested) {
  // With nested, all objects open first and then all close; otherwise each closes at once. For 2
  // nested panels: object F, object P0, object P1, end, end, end.
  std::string text = "object F: TForm\n";
  for (int i = 0; i < panels; ++i)
    text += "object P" + std::to_string(i) + ": TPanel\n" + (nested ? "" : "end\n");
  if (nested) {
    for (int i = 0; i < panels; ++i) text += "end\n";
  }
  return UnicodeString(text + "end\n");
}

struct TReadAndFree {
  // Starts high so the first run always replaces it through std::min.
  double read = 1e9;  // milliseconds, the best of three runs
  double free = 1e9;
};

// The best of three runs keeps one slow run from deciding; the read time includes CreateNew.
TReadAndFree MillisToReadAndFree(const UnicodeString& text) {
  TReadAndFree best;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    TForm* form = TForm::CreateNew(nullptr);
    form->LoadFromText(text, "PANELS");
    const auto read = std::chrono::steady_clock::now();
    delete form;
    const auto freed = std::chrono::steady_clock::now();
    best.read = std::min(best.read, std::chrono::duration<double, std::milli>(read - start).count());
    best.free = std::min(best.free, std::chrono::duration<double, std::milli>(freed - read).count());
  }
  return best;
}

}  // namespace

TEST_F(FormFileTest, ObjectsNestAtMost256LevelsDeepAndADeeperFileIsRefusedWithItsLine) {
  {
    TForm* form = TForm::CreateNew(nullptr);
    form->LoadFromText(PanelsFormFile(255, true), "DEEP");
    // P254 counts as 1, the 254 panels above it add 254, and the form adds 1, for 256 in all.
    int depth = 1;
    for (TFmxObject* p = dynamic_cast<TFmxObject*>(form->FindComponent("P254"))->Parent(); p != nullptr;
         p = p->Parent())
      ++depth;
    EXPECT_EQ(depth, 256) << "the form and its 255 nested panels";
    delete form;
  }
  // The reader stops at the first level too deep: fifty thousand levels neither overflow the stack nor
  // take long.
  for (int panels : {256, 50000}) {
    SCOPED_TRACE(panels);
    TForm* form = TForm::CreateNew(nullptr);
    try {
      form->LoadFromText(PanelsFormFile(panels, true), "DEEP");
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message, "DEEP(257): Objects nest deeper than 256 levels");
    }
    EXPECT_EQ(form->ComponentCount(), 0);
    delete form;
  }
}

// Reading and freeing nested objects costs about what as many objects side by side cost: nothing in the
// reader walks the levels above an object, and freeing a form does not take each widget out of the window
// on its own (which walked the window's focus chain per widget, the levels above it per step).
TEST_F(FormFileTest, NestedObjectsCostAboutAsMuchAsObjectsSideBySide) {
  const TReadAndFree flat = MillisToReadAndFree(PanelsFormFile(255, false));
  const TReadAndFree nested = MillisToReadAndFree(PanelsFormFile(255, true));
  // The factor of 3 plus a few milliseconds leaves room for timer noise on small totals.
  EXPECT_LT(nested.read, 3 * flat.read + 10) << "nested " << nested.read << " ms, side by side " << flat.read;
  EXPECT_LT(nested.free, 3 * flat.free + 2) << "nested " << nested.free << " ms, side by side " << flat.free;
}
