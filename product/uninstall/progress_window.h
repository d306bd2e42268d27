// The uninstaller's progress window: shown only once a removal has taken
// more than a second, so that a short one shows nothing but its question and
// its report. Called after each line of the log; the messages waiting are
// handled as it goes, so that the window paints.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "controls/gauge.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/std_ctrls.h"

class TfrmUninstallProgress : public TForm {
 public:
  explicit TfrmUninstallProgress(const std::string& product_name);

  TLabel lblStatus{this};
  TGauge Progress{this};
};

class TUninstallProgressWindow {
 public:
  TUninstallProgressWindow(TApplication& app, std::string product_name);
  void operator()(size_t done, size_t total);

 private:
  TApplication& app_;
  std::string product_name_;
  unsigned long long started_;
  unsigned long long last_update_ = 0;
  std::unique_ptr<TfrmUninstallProgress> form_;
};
