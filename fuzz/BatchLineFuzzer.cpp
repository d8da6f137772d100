// Batch files as the command interpreter reads them: every line splits into words or into a reason,
// never both, and a batch runs to its end or to a step limit against a machine that only records.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "system/TEncoding.h"
#include "winapi/programs/BatchScript.h"

namespace {

// Paths exist or not by a rule of their own, so that both branches of "if exist" run.
class NullHost : public BatchHost {
 public:
  void Say(const std::string& text) override {
    if (text.empty()) Finding("an empty message");
  }
  bool Exists(const std::u16string& path) override { return std::hash<std::u16string>()(path) % 3 == 0; }
  void ChangeFolder(const std::u16string&) override {}
  void Delete(const std::vector<std::u16string>& args) override {
    if (args.empty()) Finding("del without arguments");
  }
  void RemoveFolder(const std::vector<std::u16string>& args) override {
    if (args.empty()) Finding("rmdir without arguments");
  }
  void Pause(long seconds) override {
    if (seconds <= 0) Finding("a pause of no time");
  }
};

// True when every character that joins commands, pipes, escapes or redirects stands inside double quotes
// and no variable is named: such a line is carried out, whatever its quotes hold.
bool OnlyQuotedSpecials(std::u16string_view line) {
  bool quoted = false;
  for (char16_t c : line) {
    if (c == u'%') return false;
    if (c == u'"') {
      quoted = !quoted;
    } else if (!quoted && (c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'^')) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The interpreter reads its batch file in the ANSI code page.
  const UnicodeString text = TEncoding::ANSI->GetString(data, size);
  const std::vector<std::u16string> lines = BatchLines(text.View());
  for (const std::u16string& line : lines) {
    const BatchLine parsed = ParseBatchLine(line);
    if (!parsed.Problem.empty() && !parsed.Words.empty()) Finding("a refused line with words");
    if (!parsed.Problem.empty() && OnlyQuotedSpecials(line))
      Finding("a line refused for what its quotes hold");
    BatchLabel(line);
  }
  NullHost host;
  BatchScript script(lines, host);
  // goto loops forever by design while a path exists; a bound on the steps ends them here.
  for (int step = 0; step < 256 && script.Step(); ++step) {
  }
  return 0;
}
