// The windows an installation run drives (the progress window, the wizard
// and the questions it asks), behind an interface so that the whole run can
// be tested in-process; and how a run learns that the user stopped it.
#pragma once

#include <cstdint>
#include <string>

#include "base/exceptions.h"

// The user stopped the run: Yes to the close question while it ran, or
// Cancel where a file could not be written.
class ESetupCancelled : public Exception {
 public:
  ESetupCancelled() : Exception("Setup was cancelled.") {}
};

// A question's first line (what could not be done, and why), as a log
// gives it.
inline std::string QuestionHeadline(const std::string& text) {
  return text.substr(0, text.find("\r\n"));
}

// What the user answers about a file that a program holds, so that the run
// cannot replace it now.
enum class TInUseAnswer { kRetry, kReplaceAtRestart, kCancel };

// The windows the run drives: the progress window and the wizard.
class InstallView {
 public:
  virtual ~InstallView() = default;
  virtual void SetStatusText(const std::string& text) = 0;    // the progress window's phase
  virtual void SetFileNameText(const std::string& text) = 0;  // the file being expanded
  virtual void SetProgress(int32_t percent) = 0;              // the gauge, kept within 0 to 100
  virtual void ShowProgressWindow() = 0;                      // shown and repainted at once
  virtual void HideProgressWindow() = 0;                      // hidden and repainted at once
  virtual void ProcessMessages() = 0;                         // lets the message loop run
  // True once the user has confirmed the close question.
  virtual bool CancelRequested() = 0;
  // Tells the user what could not be done and why, and asks Retry (true) or
  // Cancel (false).
  virtual bool AskRetry(const std::string& text) = 0;
  // The same for a file in use, with a third choice: the new file put in
  // place when Windows next starts. Without it, the Retry or Cancel question.
  virtual TInUseAnswer AskInUse(const std::string& text) {
    return AskRetry(text) ? TInUseAnswer::kRetry : TInUseAnswer::kCancel;
  }
  // A line for the run's log (/LOG=), shown nowhere.
  virtual void Note(const std::string&) {}
  // The wizard on its finish page: that page shown, Next captioned "Finish",
  // the page counter at 3, the wizard shown and repainted at once.
  virtual void ShowFinishPage() = 0;
};
