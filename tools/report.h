// What a command tells the user: lines on out (none when quiet), errors on
// err ("tcompress: " and the message, which names its file), and the
// progress line on err, cleared before anything else is printed.
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/progress_bar.h"

struct ArchiverOptions;

class Report {
 public:
  Report(FILE* out, FILE* err, const ArchiverOptions& opt);
  // The progress line, over total_bytes of work (when asked for).
  ProgressBar& StartProgress(int64_t total_bytes);
  ProgressBar& Progress() { return *bar_; }

  [[gnu::format(printf, 2, 3)]] void Line(const char* format, ...);
  void Error(const std::string& message);
  int Errors() const { return errors_; }
  int Status() const { return errors_ > 0 ? 1 : 0; }

 private:
  FILE* out_;
  FILE* err_;
  bool quiet_;
  bool progress_;
  std::unique_ptr<ProgressBar> bar_;
  std::atomic<int> errors_{0};
};
