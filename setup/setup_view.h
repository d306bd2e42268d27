// The windows the installation run drives, as the setup program has them: the
// progress window frmCopy and the wizard's finish page; each step, question
// and answer also in the run's log when /LOG= asks for one.
#pragma once

#include "setup/installation_run.h"

class TfrmSetup;

class TSetupView : public InstallView {
 public:
  explicit TSetupView(TfrmSetup& wizard) : wizard_(wizard) {}
  void SetStatusText(const std::string& text) override;
  void SetFileNameText(const std::string& text) override;
  void SetProgress(int32_t percent) override;
  void ShowProgressWindow() override;
  void HideProgressWindow() override;
  void ProcessMessages() override;
  bool CancelRequested() override;
  bool AskRetry(const std::string& text) override;
  TInUseAnswer AskInUse(const std::string& text) override;
  void Note(const std::string& text) override;
  void ShowFinishPage() override;

 private:
  TfrmSetup& wizard_;
};
