// The log of one setup run that /LOG=FILE asks for, in every mode (the
// wizard, the progress window alone, no window): each step and each error
// on a line of its own, each line after the local time it was written at in
// one fixed form, "2026-12-26 09:30:01.123 ", so that the lines of runs and
// of other programs' logs can be put side by side. It is not the install
// log (install.log), which the uninstaller reads and whose lines are fixed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text_file.h"

struct _SYSTEMTIME;

// The time before each line: "YYYY-MM-DD HH:MM:SS.mmm " (24 characters).
std::string RunLogTime(const _SYSTEMTIME& local_time);
inline constexpr size_t kRunLogTimeWidth = 24;

// The first words of a log of this program's, after the time, by which an
// earlier log is told from any other file when it is written over.
std::string RunLogSignature(const std::string& program_name);

class TRunLog {
 public:
  TRunLog() = default;
  // Writes to file (already opened and emptied: platform/log_target.h).
  void Attach(THandle file, const std::string& path);
  bool IsOpen() const { return file_.IsOpen(); }
  void Close();
  // A line; nothing when no log was asked for. A line that cannot be
  // written is dropped: the run goes on, its exit status still tells.
  void Line(const std::string& text);
  // "Error: " and the text, also on standard error.
  void Error(const std::string& text);

 private:
  TTextFile file_;
};

inline constexpr char kEverythingPutBack[] = "Everything Setup changed has been put back.";
inline constexpr char kNotEverythingPutBack[] =
    "Setup put back what it changed, except for what is listed above.";

// Says what putting back a stopped run did: each thing that stayed, or that
// everything was put back; never the latter after the former.
void LogPutBack(TRunLog& log, const std::vector<std::string>& not_put_back);
