// A stand-in for the windows an installation run drives: it records what the
// run shows, answers the Retry or Cancel question as told, and can ask for
// the run to be cancelled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/install_view.h"

// Records what the run does to its windows, one entry per call; progress
// reports and message processing are counted instead, but a file's gauge
// reaching 100 is recorded (once: a file whose last chunk is shorter than a
// hundredth of it reports 100 twice).
class RecordingView : public InstallView {
 public:
  void SetStatusText(const std::string& text) override { events.push_back("status " + text); }
  void SetFileNameText(const std::string& text) override {
    events.push_back("file " + text);
    last_progress = -1;
  }
  void SetProgress(int32_t percent) override {
    ++progress_reports;
    if (percent == 100 && last_progress != 100) events.push_back("progress 100");
    last_progress = percent;
  }
  void ShowProgressWindow() override { events.push_back("show progress"); }
  void HideProgressWindow() override { events.push_back("hide progress"); }
  void ProcessMessages() override {
    ++messages_processed;
    if (on_messages) on_messages();
  }
  bool CancelRequested() override { return cancel_requested; }
  // Each question recorded; the answers given in turn (Cancel when none is left).
  bool AskRetry(const std::string& text) override {
    events.push_back("ask " + text);
    if (retry_answers.empty()) return false;
    const bool retry = retry_answers.front();
    retry_answers.erase(retry_answers.begin());
    if (on_retry) on_retry();
    return retry;
  }
  // A file in use: the answers given in turn; when none is left, the Retry
  // or Cancel answers above.
  TInUseAnswer AskInUse(const std::string& text) override {
    if (in_use_answers.empty()) return InstallView::AskInUse(text);
    events.push_back("ask " + text);
    const TInUseAnswer answer = in_use_answers.front();
    in_use_answers.erase(in_use_answers.begin());
    return answer;
  }
  void Note(const std::string& text) override { notes.push_back(text); }
  void ShowFinishPage() override { events.push_back("finish page"); }

  std::vector<std::string> events;
  int progress_reports = 0;
  int last_progress = -1;
  int messages_processed = 0;
  bool cancel_requested = false;
  std::vector<bool> retry_answers;
  std::vector<TInUseAnswer> in_use_answers;
  std::vector<std::string> notes;     // the lines for the run's log
  std::function<void()> on_messages;  // run at each message point
  std::function<void()> on_retry;     // run when Retry is answered
};
