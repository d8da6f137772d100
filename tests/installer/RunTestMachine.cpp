#include "RunTestMachine.h"

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "fmx/TApplication.h"
#include "fmx/TCommonCustomForm.h"
#include "fmx/TLabel.h"
#include "fmx/TTimer.h"
#include "installer/SetupSettings.h"
#include "system/TStrings.h"
#include "util/RecordKey.h"
#include "util/XorStrings.h"
#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/Resources.h"

namespace {
const char* const kSharedRoot = "KV_RUN_TEST_SHARED_ROOT";
}

void RunTestMachine::SetUp() {
  // The program ends itself through exit; a death test must start it afresh, not fork a Qt process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (const char* shared = getenv(kSharedRoot)) {
    root_ = shared;
  } else {
    ownRoot_.emplace();
    root_ = ownRoot_->Host();
  }
  rootVariable_.emplace("SETUP_ROOT", root_.c_str());
  ResetEnvironment();
  Application->Initialize();
  SetupSettings = new TSetupSettings();
}

void RunTestMachine::TearDown() {
  unsetenv(kSharedRoot);
  delete SetupSettings;
  SetupSettings = nullptr;
  rootVariable_.reset();
  ResetEnvironment();
  std::filesystem::remove_all(root_);
  ownRoot_.reset();
}

std::filesystem::path RunTestMachine::Host(const std::string& windowsPath) const {
  auto host = HostPathOf(UnicodeString(windowsPath));
  return host ? *host : std::filesystem::path();
}

TTimer* EveryMs(int interval, std::function<void()> action) {
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(interval);
  timer->OnTimer = [action](TObject*) { action(); };
  timer->SetEnabled(true);
  return timer;
}

void RunTestMachine::ShareMachineWithDeathTests() {
  setenv(kSharedRoot, root_.c_str(), 1);
}

TTimer* AnswerDialogs(TCommonCustomForm* page) {
  return EveryMs(20, [page] {
    for (int i = 0; i < Application->ComponentCount(); ++i) {
      auto* box = dynamic_cast<TCommonCustomForm*>(Application->Components(i));
      if (!box || box == page || !box->IsModal() || box->ModalResult() != mrNone) continue;
      UnicodeString text;
      for (int j = 0; j < box->ComponentCount(); ++j)
        if (auto* label = dynamic_cast<TLabel*>(box->Components(j))) text = label->Text();
      fprintf(stderr, "DIALOG:%s|%s\n", box->Caption().ToUtf8().c_str(), text.ToUtf8().c_str());
      box->SetModalResult(mrYes);
    }
  });
}

std::vector<std::string> RecordLines(const std::filesystem::path& hostFile) {
  std::vector<std::string> lines;
  if (!std::filesystem::exists(hostFile)) return lines;
  TStringList list;
  if (XorLoadStringsFromFile(WindowsPathOf(hostFile), &list, RecordKey) != 0) return lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i].ToUtf8());
  return lines;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
