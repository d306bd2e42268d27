#include "tools/progress_bar.h"

void ProgressBar::Start(const std::string& label) {
  Done();
  label_ = label;
  last_ = -1;
  Update(0);
}

void ProgressBar::Update(int percent) {
  if (!enabled_ || percent == last_) return;
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  last_ = percent;
  constexpr int kWidth = 30;
  const int filled = percent * kWidth / 100;
  std::fprintf(out_, "\r[%.*s%*s] %3d%% %.40s", filled, "##############################", kWidth - filled, "",
               percent, label_.c_str());
  std::fflush(out_);
  drawn_ = true;
}

void ProgressBar::Done() {
  if (!drawn_) return;
  std::fprintf(out_, "\r%*s\r", 80, "");
  std::fflush(out_);
  drawn_ = false;
}
