#include "setup/setup_view.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "setup/copy_form.h"
#include "setup/main_form.h"
#include "setup/setup_form.h"

void TSetupView::SetStatusText(const std::string& text) {
  frmCopy->lblCopyStatus.SetCaption(text);
}

void TSetupView::SetFileNameText(const std::string& text) {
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
  return Application->Terminated();
}

bool TSetupView::AskRetry(const std::string& text) {
  return RetryErrorDlg(text) == mrRetry;
}

void TSetupView::ShowFinishPage() {
  wizard_.ShowFinishPage();
}
