/*
 * Connects the installation run to the windows: status goes to the progress window and questions
 * to dialogs, and the log receives the texts and the answers. The progress window must exist
 * before the run's first call, as frmCopy is used unchecked.
 */
#include "setup/setup_view.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "setup/copy_form.h"
#include "setup/file_placer.h"
#include "setup/main_form.h"
#include "setup/setup_form.h"
#include "texts/texts.h"

void TSetupView::SetStatusText(const std::string& text) {
  SetupRunLog.Line(text);
  frmCopy->lblCopyStatus.SetCaption(text);
}

void TSetupView::SetFileNameText(const std::string& text) {
  // An empty text clears the label without leaving a blank line in the log.
  if (!text.empty()) SetupRunLog.Line("  " + text);
  frmCopy->lblFilename.SetCaption(text);
}

void TSetupView::SetProgress(int32_t percent) {
  frmCopy->Progress.SetProgress(percent);
}

void TSetupView::ShowProgressWindow() {
  frmCopy->Show();
  frmCopy->Repaint();
}

void TSetupView::HideProgressWindow() {
  frmCopy->Hide();
  frmCopy->Repaint();
}

void TSetupView::ProcessMessages() {
  Application->ProcessMessages();
}

bool TSetupView::CancelRequested() {
  // A cancellation is known by the application having ended its loop, so ProcessMessages has to
  // run between checks for a new one to show.
  return Application->Terminated();
}

bool TSetupView::AskRetry(const std::string& text) {
  const bool retry = RetryErrorDlg(text) == mrRetry;
  SetupRunLog.Line(QuestionHeadline(text) + (retry ? " Retry." : " Cancel."));
  return retry;
}

TInUseAnswer TSetupView::AskInUse(const std::string& text) {
  const TModalResult answer = RetryErrorDlg(text, texts::Text(texts::TextId::ReplaceAtRestart));
  SetupRunLog.Line(QuestionHeadline(text) + (answer == mrRetry    ? " Retry."
                                             : answer == mrIgnore ? " Replace at restart."
                                                                  : " Cancel."));
  // Whatever is neither Retry nor Ignore counts as Cancel, in the log line as in the result.
  if (answer == mrRetry) return TInUseAnswer::kRetry;
  return answer == mrIgnore ? TInUseAnswer::kReplaceAtRestart : TInUseAnswer::kCancel;
}

void TSetupView::Note(const std::string& text) {
  SetupRunLog.Line(text);
}

void TSetupView::ShowFinishPage() {
  wizard_.ShowFinishPage();
}
