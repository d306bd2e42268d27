// Progress on a terminal: bytes done of the total, the rate and the time
// left, on one line redrawn in place (at most ten times a second). Several
// threads may add to it at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

class ProgressBar {
 public:
  // Draws nothing unless enabled (a terminal, and not quiet).
  ProgressBar(FILE* out, bool enabled, int64_t total_bytes);
  ~ProgressBar() { Clear(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Add(int64_t bytes);
  // Removes the line, so that a message can be printed on a clean one; the
  // next Add draws it again.
  void Clear();
  // Calls print with the line removed, and no other thread drawing it meanwhile.
  template <typename Print>
  void Above(Print print) {
    std::lock_guard<std::mutex> hold(draw_);
    ClearLocked();
    print();
  }

 private:
  void Draw(int64_t done);
  void ClearLocked();
  FILE* out_;
  const bool enabled_;
  const int64_t total_;
  std::atomic<int64_t> done_{0};
  std::mutex draw_;
  bool drawn_ = false;
  int line_length_ = 0;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_draw_{};
};

// One file's share of the bar: turns the engine's per-file percentages
// into bytes, and adds the rest when the file is done.
class FileProgress {
 public:
  FileProgress(ProgressBar& bar, int64_t size) : bar_(bar), size_(size) {}
  ~FileProgress() { bar_.Add(size_ - reported_); }
  void Percent(int32_t percent) {
    const int64_t now = size_ * (percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100;
    if (now > reported_) bar_.Add(now - reported_), reported_ = now;
  }

 private:
  ProgressBar& bar_;
  const int64_t size_;
  int64_t reported_ = 0;
};
