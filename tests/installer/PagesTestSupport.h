#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunTestMachine.h"
#include "fmx/FmxTypes.h"

class TComponent;
class TCommonCustomForm;
class TFmxObject;
class TTimer;

// One control of a page as its table gives it. Negative sizes are not checked (auto-sized labels);
// a null text is not checked.
struct TControlRow {
  const char* Name;
  const char* ClassName;
  const char* Parent;
  float X;
  float Y;
  float Width;
  float Height;
  const char* Text = nullptr;
};

// Checks every row against the control of that name on the form.
void ExpectLayout(TCommonCustomForm* form, const std::vector<TControlRow>& rows);

// The names of the parent's child controls that take part in the tab order, in that order.
std::vector<std::string> TabSequence(TFmxObject* parent);

// The open form of that class among the forms the application owns and the forms they own, or null.
TCommonCustomForm* FindForm(const char* className);

// Answers every modal message box other than the pages with answer, after noting "caption|text" in
// seen; stops when freed.
TTimer* AnswerMessageBoxes(TModalResult answer, std::vector<std::string>* seen);

// Environment variable of the test program's own process: when set, a run of the program with
// "//allusers" as its first argument writes its arguments there instead of running the tests.
constexpr const char* kRelaunchRecord = "KV_PAGES_RELAUNCH_RECORD";

// Exit codes a death test uses to say what its timer saw.
constexpr int kSawExpected = 3;
constexpr int kSawSomethingElse = 4;

// Death tests run on the test's own machine, so the runs they start leave nothing behind elsewhere.
class PagesTest : public RunTestMachine {
 protected:
  void SetUp() override {
    RunTestMachine::SetUp();
    ShareMachineWithDeathTests();
  }
};
