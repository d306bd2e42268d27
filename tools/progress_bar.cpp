/*
 * Keeps a running byte count that threads add to, and redraws one line from it. The count is
 * atomic, so adding never waits for drawing. What is known of the drawn line is guarded by draw_,
 * and Draw and ClearLocked rely on their caller holding it.
 */
#include "tools/progress_bar.h"

#include <algorithm>

namespace {
// "12.3 MB", with the unit that keeps the number short.
void FormatBytes(char* buf, size_t n, double bytes) {
  const char* units[] = {"B", "KB", "MB", "GB"};
  // Units step by 1000: 12,300,000 is divided twice, giving "12.3 MB".
  int u = 0;
  while (bytes >= 1000 && u < 3) bytes /= 1000, ++u;
  std::snprintf(buf, n, u == 0 ? "%.0f %s" : "%.1f %s", bytes, units[u]);
}
}  // namespace

ProgressBar::ProgressBar(FILE* out, bool enabled, int64_t total_bytes)
    : out_(out), enabled_(enabled), total_(total_bytes) {}

void ProgressBar::Add(int64_t bytes) {
  const int64_t done = done_ += bytes;
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // A thread that finds the lock taken skips drawing; its bytes are already counted for a later
  // draw.
  std::unique_lock<std::mutex> hold(draw_, std::try_to_lock);
  if (!hold.owns_lock() || (drawn_ && now - last_draw_ < std::chrono::milliseconds(100))) return;
  last_draw_ = now;
  Draw(done);
}

void ProgressBar::Draw(int64_t done) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  char done_text[16], total_text[16], rate_text[16], left_text[32] = "";
  FormatBytes(done_text, sizeof done_text, static_cast<double>(done));
  FormatBytes(total_text, sizeof total_text, static_cast<double>(total_));
  FormatBytes(rate_text, sizeof rate_text, rate);
  if (rate > 0 && done < total_) {
    // Rounded to the nearest second: 150 MB left at 2 MB/s is 75 seconds, shown as "1:15 left".
    const auto left = static_cast<long long>(static_cast<double>(total_ - done) / rate + 0.5);
    std::snprintf(left_text, sizeof left_text, "  %lld:%02lld left", left / 60, left % 60);
  }
  const int percent = total_ > 0 ? static_cast<int>(done * 100 / total_) : 100;
  // Blanks over what is left of a longer line before: no terminal codes.
  const int len = std::fprintf(out_, "\r%s of %s (%d%%)  %s/s%s", done_text, total_text, percent,
                               rate_text, left_text) -
                  1;
  // After a 50-character line, a 44-character one gets 6 blanks; the length kept never shrinks.
  if (len < line_length_) std::fprintf(out_, "%*s", line_length_ - len, "");
  line_length_ = std::max(len, line_length_);
  std::fflush(out_);
  drawn_ = true;
}

void ProgressBar::Clear() {
  std::lock_guard<std::mutex> hold(draw_);
  ClearLocked();
}

void ProgressBar::ClearLocked() {
  if (!enabled_ || !drawn_) return;
  std::fprintf(out_, "\r%*s\r", line_length_, "");
  std::fflush(out_);
  drawn_ = false;
}
