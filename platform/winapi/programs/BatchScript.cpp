/*
 * Turns batch-file text into actions. BatchLines splits the text into lines, BatchLabel recognises
 * label lines, and ParseBatchLine splits one line into words through LineReader, refusing any line
 * that uses features this interpreter lacks. BatchScript indexes the labels once when it is
 * constructed. Each Step then takes the next line, drops a leading @, skips blank and label lines,
 * and hands the words to Command, which unwinds "if exist" chains and dispatches to the BatchHost.
 * Goto only moves the next-line index, and an unknown label ends the run.
 */
#include "winapi/programs/BatchScript.h"

#include <cstdlib>

#include "winapi/StringApi.h"

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Strips spaces and tabs only; the result points into the caller's string, which must outlive it.
std::u16string_view Trimmed(std::u16string_view l) {
  while (!l.empty() && IsBlank(l.front())) l.remove_prefix(1);
  while (!l.empty() && IsBlank(l.back())) l.remove_suffix(1);
  return l;
}

// Splits one line; false with the reason when the line holds something this interpreter does not carry
// out.
class LineReader {
 public:
  explicit LineReader(std::u16string_view line) : line_(line) {}

  // A single pass with at_ as cursor. Blanks close a word, while ReadQuoted and Redirection
  // advance at_ themselves. On a refusal, any words already pushed stay in the vector, which is
  // why ParseBatchLine clears them.
  bool Read(std::vector<std::u16string>& words, std::string& problem) {
    // The real interpreter expands variables inside quotes too.
    if (line_.find(u'%') != std::u16string_view::npos)
      return Refuse("This interpreter does not expand variables", problem);
    while (at_ < line_.size()) {
      const char16_t c = line_[at_];
      if (IsBlank(c)) {
        EndWord(words);
        ++at_;
      } else if (c == u'"') {
        ReadQuoted();
      } else if (c == u'&' || c == u'|') {
        return Refuse("This interpreter does not join commands or pipe them", problem);
      } else if (c == u'^') {
        return Refuse("This interpreter does not read escapes", problem);
      } else if (c == u'<') {
        return Refuse("This interpreter does not redirect input", problem);
      } else if (c == u'>') {
        if (!Redirection(words, problem)) return false;
      } else {
        word_ += c;
        inWord_ = true;
        ++at_;
      }
    }
    EndWord(words);
    return true;
  }

 private:
  // The reason is followed by the whole line in UTF-8, e.g. "...join commands or pipe them: dir |
  // more".
  bool Refuse(const char* why, std::string& problem) const {
    problem = std::string(why) + ": " + Utf16ToUtf8(line_);
    return false;
  }

  // Pushes only a started word, so runs of blanks make no empty words. A lone "" still yields an
  // empty word because ReadQuoted sets inWord_.
  void EndWord(std::vector<std::u16string>& words) {
    if (inWord_) words.push_back(word_);
    word_.clear();
    inWord_ = false;
    quotedWord_ = false;
  }

  // From an opening quote to the closing one, or to the end of the line.
  void ReadQuoted() {
    // Quoted text joins the word being built, so a"b c"d is the single word "ab cd". quotedWord_
    // stops a quoted "2" from being taken as a handle number.
    inWord_ = true;
    quotedWord_ = true;
    ++at_;
    while (at_ < line_.size() && line_[at_] != u'"') word_ += line_[at_++];
    if (at_ < line_.size()) ++at_;
  }

  // ">" or ">>", after an optional handle number written against it ("1>", "2>"), then the target.
  bool Redirection(std::vector<std::u16string>& words, std::string& problem) {
    char16_t handle = u'1';
    // Only a bare 1 or 2 touching the sign counts as a handle. In "2 >" the blank has already
    // pushed "2" as a word, so the handle stays 1.
    if (inWord_ && !quotedWord_ && word_.size() == 1 && (word_[0] == u'1' || word_[0] == u'2')) {
      handle = word_[0];
      word_.clear();
      inWord_ = false;
    }
    EndWord(words);
    ++at_;
    // ">>" is consumed the same way as ">", since only the target matters here.
    if (at_ < line_.size() && line_[at_] == u'>') ++at_;
    std::u16string target;
    bool named = false;
    // "2>&1": an ampersand right after the sign names a handle, not a second command.
    if (at_ < line_.size() && line_[at_] == u'&') {
      // A target starting with & can never equal "nul", so "2>&1" and ">&1" are refused below.
      target += line_[at_++];
      named = true;
    }
    while (!named && at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    while (at_ < line_.size()) {
      const char16_t c = line_[at_];
      // The target ends at a blank or special character; quotes inside it are removed, so >"NUL"
      // names nul.
      if (IsBlank(c) || c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'^') break;
      named = true;
      if (c == u'"') {
        ++at_;
        while (at_ < line_.size() && line_[at_] != u'"') target += line_[at_++];
        if (at_ < line_.size()) ++at_;
      } else {
        target += c;
        ++at_;
      }
    }
    // A sign with nothing after it, as in "echo x >", ends here.
    if (!named) return Refuse("The syntax of the command is incorrect", problem);
    // This interpreter writes nothing but errors, so sending the output to NUL changes nothing.
    if (handle != u'1' || LowerAscii(target) != u"nul")
      return Refuse("This interpreter redirects only the output, and only to NUL", problem);
    // An accepted redirection adds nothing to the words: "del a.txt > nul" yields just del and
    // a.txt.
    return true;
  }

  std::u16string_view line_;
  std::size_t at_ = 0;
  std::u16string word_;
  bool inWord_ = false;
  bool quotedWord_ = false;
};

}  // namespace

BatchLine ParseBatchLine(std::u16string_view line) {
  BatchLine parsed;
  // Discards partial words so a refused line has none, leaving only Problem.
  if (!LineReader(line).Read(parsed.Words, parsed.Problem)) parsed.Words.clear();
  return parsed;
}

// Trace: "  :  Wait here" trims to ":  Wait here", loses the colon and blanks, stops at the next
// blank, and returns "wait".
std::u16string BatchLabel(std::u16string_view line) {
  line = Trimmed(line);
  if (line.empty() || line[0] != u':') return std::u16string();
  line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return LowerAscii(line.substr(0, end));
}

// Every CR is dropped, not only one before LF. A last line without LF is kept only if it is
// non-empty, so "a\n" gives one line and "a\n\n" gives "a" and "".
std::vector<std::u16string> BatchLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::u16string current;
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.push_back(current);
      current.clear();
    } else if (c != u'\r') {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

BatchScript::BatchScript(std::vector<std::u16string> lines, BatchHost& host)
    : lines_(std::move(lines)), host_(host) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::u16string label = BatchLabel(lines_[i]);
    // The first of two equal labels is the one goto finds.
    if (!label.empty()) labels_.emplace(label, i);
  }
}

bool BatchScript::Step() {
  // ended_ is set only by a goto to an unknown label.
  if (ended_ || next_ >= lines_.size()) return false;
  // next_ advances before the line runs so that Goto can overwrite it.
  std::u16string_view line = Trimmed(lines_[next_++]);
  if (!line.empty() && line[0] == u'@') line = Trimmed(line.substr(1));
  // Label lines, "::" lines among them, do nothing when reached.
  if (line.empty() || line[0] == u':') return true;
  const BatchLine parsed = ParseBatchLine(line);
  if (!parsed.Problem.empty()) {
    host_.Say(parsed.Problem);
  } else {
    Command(parsed.Words);
  }
  return true;
}

void BatchScript::Command(const std::vector<std::u16string>& words) {
  // "if exist path command": the command runs when the path exists; the command may be another if.
  std::size_t first = 0;
  // At least four words must remain: if, exist, the path and a command. Trace: "if exist a if
  // exist b del b" checks a, then b, and leaves first at 6. The subtraction cannot wrap because
  // first never passes words.size().
  while (words.size() - first >= 4 && LowerAscii(words[first]) == u"if" &&
         LowerAscii(words[first + 1]) == u"exist") {
    if (!host_.Exists(words[first + 2])) return;
    first += 3;
  }
  // Reached with no words by a line holding only a redirection, such as "> nul".
  if (first >= words.size()) return;
  const std::u16string name = LowerAscii(words[first]);
  const std::vector<std::u16string> args(words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end());
  // Only echo off/on are accepted; any other echo falls through to the unknown-command message.
  if (name == u"echo" && args.size() == 1 && (LowerAscii(args[0]) == u"off" || LowerAscii(args[0]) == u"on"))
    return;
  // Each command needs the shown argument count; "cd" with none or with two words is reported as
  // unknown.
  if (name == u"goto" && args.size() == 1) return Goto(args[0]);
  if ((name == u"cd" || name == u"chdir") && args.size() == 1) return host_.ChangeFolder(args[0]);
  if ((name == u"del" || name == u"erase") && !args.empty()) return host_.Delete(args);
  if ((name == u"rmdir" || name == u"rd") && !args.empty()) return host_.RemoveFolder(args);
  if (name == u"ping" && !args.empty()) return Ping(args);
  host_.Say("'" + Utf16ToUtf8(words[first]) +
            "' is not recognized as an internal or external command,\n"
            "operable program or batch file.");
}

void BatchScript::Goto(const std::u16string& label) {
  std::u16string l = LowerAscii(label);
  // "goto :end" and "goto end" find the same label.
  if (l.starts_with(u':')) l.erase(0, 1);
  const auto found = labels_.find(l);
  if (found == labels_.end()) {
    host_.Say("The system cannot find the batch label specified - " + Utf16ToUtf8(label));
    ended_ = true;
    return;
  }
  // Execution resumes at the line after the label.
  next_ = found->second + 1;
}

// Echo requests to the local host one second apart: a pause of count - 1 seconds.
void BatchScript::Ping(const std::vector<std::u16string>& args) {
  const std::u16string target = LowerAscii(args[0]);
  if (target != u"127.0.0.1" && target != u"localhost") {
    host_.Say("This interpreter pings only the local host: " + Utf16ToUtf8(args[0]));
    return;
  }
  // The default of 4 gives a 3-second pause and "-n 6" gives 5. The last -n wins, and a
  // non-numeric count parses as 0, giving no pause.
  long count = 4;
  for (std::size_t i = 1; i + 1 < args.size(); ++i) {
    if (LowerAscii(args[i]) == u"-n") count = std::strtol(Utf16ToUtf8(args[i + 1]).c_str(), nullptr, 10);
  }
  if (count > 1) host_.Pause(count - 1);
}
