/*
 * Sets up the installer UI fixture and provides the helpers the page tests use. SetUp switches
 * death tests to the threadsafe style before the GUI fixture starts. It then builds the global
 * SetupSettings, which TearDown frees before the GUI fixture tears down. The timer helpers poll
 * from whatever event loop is running, so a test can inspect or answer a modal page or box while
 * the code under test waits in ShowModal. RecordLines, Embedded and Lines turn files, resources
 * and string lists into plain vectors for comparison.
 */
#include "RunTestMachine.h"

#include <stdio.h>

#include <memory>
#include <set>

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/TLabel.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "system/TStrings.h"
#include "util/RecordKey.h"
#include "util/XorStrings.h"
#include "winapi/DriveMap.h"
#include "winapi/Resources.h"

void RunTestMachine::SetUp() {
  // The program ends itself through exit; a death test must start it afresh, not fork a Qt process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GuiTest::SetUp();
  // A fresh settings object for each test keeps one test's choices out of the next.
  SetupSettings = new TSetupSettings();
}

void RunTestMachine::TearDown() {
  delete SetupSettings;
  SetupSettings = nullptr;
  GuiTest::TearDown();
}

std::filesystem::path RunTestMachine::Host(const std::string& windowsPath) const {
  auto host = HostPathOf(UnicodeString(windowsPath));
  // A Windows path with no host counterpart gives an empty path rather than failing, so exists()
  // on it is simply false.
  return host ? *host : std::filesystem::path();
}

TTimer* EveryMs(int interval, std::function<void()> action) {
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(interval);
  timer->OnTimer = [action](TObject*) { action(); };
  timer->SetEnabled(true);
  return timer;
}

TTimer* AnswerBoxes(std::function<bool(TCommonCustomForm*)> skip, TModalResult answer,
                    std::function<void(const std::string&)> note) {
  // The set is held through a shared pointer so every copy of the lambda the timer keeps sees the
  // same set on every tick.
  auto seen = std::make_shared<std::set<TCommonCustomForm*>>();
  return EveryMs(20, [skip, answer, note, seen] {
    for (int i = 0; i < Application->ComponentCount(); ++i) {
      auto* box = dynamic_cast<TCommonCustomForm*>(Application->Components(i));
      // Boxes that already have a result are passed over, so a box that is closing is not answered
      // a second time.
      if (!box || skip(box) || !box->IsModal() || box->ModalResult() != mrNone) continue;
      // A box is answered on the tick after the one that found it: the test's own timers, which may
      // report what the page did before the box, get to run once while it is up.
      if (seen->insert(box).second) continue;
      UnicodeString text;
      for (int j = 0; j < box->ComponentCount(); ++j)
        if (auto* label = dynamic_cast<TLabel*>(box->Components(j))) text = label->Text();
      note((box->Caption() + "|" + text).ToUtf8());
      box->SetModalResult(answer);
    }
  });
}

TTimer* AnswerDialogs(TCommonCustomForm* page) {
  return AnswerBoxes([page](TCommonCustomForm* box) { return box == page; }, mrYes,
                     [](const std::string& said) { fprintf(stderr, "DIALOG:%s\n", said.c_str()); });
}

std::vector<std::string> RecordLines(const std::filesystem::path& hostFile) {
  std::vector<std::string> lines;
  // A missing file yields no lines, which a test can compare with an empty vector.
  if (!std::filesystem::exists(hostFile)) return lines;
  TStringList list;
  // A nonzero result from the decoding load also gives an empty vector, so a failed read looks the
  // same as a missing file.
  if (XorLoadStringsFromFile(WindowsPathOf(hostFile), &list, RecordKey) != 0) return lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i].ToUtf8());
  return lines;
}

std::vector<uint8_t> Embedded(const char* name) {
  auto data = FindResourceData(UnicodeString(name), RT_RCDATA);
  return data ? std::vector<uint8_t>(data->begin(), data->end()) : std::vector<uint8_t>();
}

std::vector<std::string> Lines(TStrings* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Get(i).ToUtf8());
  return lines;
}
