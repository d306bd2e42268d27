// A one-line progress bar on a terminal, redrawn in place.
#pragma once

#include <cstdio>
#include <string>

class ProgressBar {
 public:
  explicit ProgressBar(FILE* out, bool enabled) : out_(out), enabled_(enabled) {}
  ~ProgressBar() { Done(); }
  void Start(const std::string& label);
  void Update(int percent);
  void Done();

 private:
  FILE* out_;
  bool enabled_;
  bool drawn_ = false;
  int last_ = -1;
  std::string label_;
};
