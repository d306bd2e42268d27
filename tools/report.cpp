/*
 * Sends lines and errors through the bar's Above, so each is printed whole with the progress line
 * removed.
 */
#include "tools/report.h"

#include <cstdarg>

#include "tools/archiver.h"

// The disabled bar lets Line and Error work before StartProgress.
Report::Report(FILE* out, FILE* err, const ArchiverOptions& opt)
    : out_(out),
      err_(err),
      quiet_(opt.quiet),
      progress_(opt.progress && !opt.quiet),
      bar_(std::make_unique<ProgressBar>(err, false, 0)) {}

ProgressBar& Report::StartProgress(int64_t total_bytes) {
  // Destroys the previous bar, so references to it must be gone.
  bar_ = std::make_unique<ProgressBar>(err_, progress_, total_bytes);
  return *bar_;
}

void Report::Line(const char* format, ...) {
  if (quiet_) return;
  va_list args;
  va_start(args, format);
  bar_->Above([&] {
    std::vfprintf(out_, format, args);
    std::fputc('\n', out_);
    if (progress_) std::fflush(out_);
  });
  va_end(args);
}

void Report::Error(const std::string& message) {
  bar_->Above([&] {
    std::fflush(out_);
    std::fprintf(err_, "tcompress: %s\n", message.c_str());
    std::fflush(err_);
  });
  ++errors_;
}
