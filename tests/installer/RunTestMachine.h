#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fmx/FmxTypes.h"
#include "support/GuiTest.h"
#include "support/TempMachine.h"

class TCommonCustomForm;
class TStrings;
class TTimer;

// A fixture for the installer's UI tests: the GUI fixture's checks, an emulated machine in a temporary
// SETUP_ROOT, the one settings object, and death tests that start the program anew.
class RunTestMachine : public GuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host path of a Windows path on the test machine.
  std::filesystem::path Host(const std::string& windowsPath) const;

  // Death tests start the program anew; this makes the new process use this test's machine, so the test
  // can look at what the process left behind.
  void ShareMachineWithDeathTests() { machine_.ShareWithDeathTests(); }

  TempMachine machine_;
  const std::filesystem::path root_ = machine_.Root();
};

// Runs action every interval milliseconds inside whatever event loop runs, until the timer is freed.
TTimer* EveryMs(int interval, std::function<void()> action);

// Answers every modal message box of the application that skip does not pass over with answer, after
// handing note its caption + "|" + text; stops when freed.
TTimer* AnswerBoxes(std::function<bool(TCommonCustomForm*)> skip, TModalResult answer,
                    std::function<void(const std::string&)> note);

// Answers every modal message box other than page with mrYes, after writing "DIALOG:" + caption + "|" +
// text to standard error, so a death test can match what the box said.
TTimer* AnswerDialogs(TCommonCustomForm* page);

// The lines of a record file decoded with the record key; empty when the file is missing.
std::vector<std::string> RecordLines(const std::filesystem::path& hostFile);

// The bytes of an embedded RT_RCDATA resource; empty when it is not embedded.
std::vector<uint8_t> Embedded(const char* name);
// The lines of a string list as UTF-8.
std::vector<std::string> Lines(TStrings* list);
