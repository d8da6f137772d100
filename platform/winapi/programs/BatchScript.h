#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The command interpreter's reading of a batch file, apart from the machine it acts on, so that what a
// line means can be checked without deleting anything.

// What the commands of a batch do to the machine. The interpreter's host acts on the drive map; each
// operation reports its own errors through Say.
class BatchHost {
 public:
  virtual ~BatchHost() = default;
  // One message on the error output.
  virtual void Say(const std::string& text) = 0;
  virtual bool Exists(const std::u16string& path) = 0;
  virtual void ChangeFolder(const std::u16string& folder) = 0;
  // The arguments of del and rmdir, switches included.
  virtual void Delete(const std::vector<std::u16string>& args) = 0;
  virtual void RemoveFolder(const std::vector<std::u16string>& args) = 0;
  virtual void Pause(long seconds) = 0;
};

// One line split as the interpreter reads it. Double quotes group blanks and the characters that join
// commands (& |) or redirect (< >) into a word and are removed; a quote left open runs to the end of the
// line. A redirection of the output to NUL is taken off the words. A line that holds what this
// interpreter does not carry out (variables, joined commands, pipes, escapes, other redirections) has no
// words and a Problem that says why.
struct BatchLine {
  std::vector<std::u16string> Words;
  std::string Problem;
};

BatchLine ParseBatchLine(std::u16string_view line);

// The label a line defines (":wait" defines "wait", compared in lower case); empty for another line.
std::u16string BatchLabel(std::u16string_view line);

// The lines of a batch file's text: split at LF, a CR before it dropped.
std::vector<std::u16string> BatchLines(std::u16string_view text);

// Runs a batch line by line: labels and goto, "if exist", cd, del, rmdir, ping to the local host as a
// pause, echo off. Any other command is reported as unknown, as the real interpreter reports a command it
// cannot find, and the batch goes on.
class BatchScript {
 public:
  BatchScript(std::vector<std::u16string> lines, BatchHost& host);

  // Carries out the next line; false once the batch has ended.
  bool Step();

 private:
  void Command(const std::vector<std::u16string>& words);
  void Goto(const std::u16string& label);
  void Ping(const std::vector<std::u16string>& args);

  std::vector<std::u16string> lines_;
  BatchHost& host_;
  std::map<std::u16string, std::size_t> labels_;
  std::size_t next_ = 0;
  bool ended_ = false;
};
