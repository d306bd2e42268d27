/*
 * Builds the dialog with its status line and gauge, and a callable object that creates it lazily:
 * a call may first make the form, then moves the gauge and handles waiting messages.
 */
#include "product/uninstall/progress_window.h"

#include <windows.h>

#include <utility>

#include "texts/texts.h"

namespace {

constexpr unsigned long long kShowAfterMs = 1000;
constexpr unsigned long long kUpdateEveryMs = 50;

}  // namespace

TfrmUninstallProgress::TfrmUninstallProgress(const std::string& product_name)
    : TForm("TfrmUninstallProgress") {
  SetCaption(texts::Text(texts::TextId::UninstallCaption));
  SetBorderStyle(TBorderStyle::bsDialog);
  SetBorderIcons({.system_menu = false, .minimize = false, .maximize = false});
  SetPosition(TPosition::poScreenCenter);
  SetClientSize(249, 64);
  lblStatus.SetBounds(8, 8, 0, 0);
  lblStatus.SetCaption(texts::Format(texts::TextId::Removing, {product_name}));
  Progress.SetBounds(9, 32, 231, 17);
}

TUninstallProgressWindow::TUninstallProgressWindow(TApplication& app, std::string product_name)
    : app_(app), product_name_(std::move(product_name)), started_(GetTickCount64()) {}

void TUninstallProgressWindow::operator()(size_t done, size_t total) {
  const unsigned long long now = GetTickCount64();
  // Nothing sets last_update_ before the form exists, so until then the one-second test decides;
  // later, calls under 50 ms apart return here.
  if (now - last_update_ < kUpdateEveryMs) return;
  if (!form_) {
    if (now - started_ < kShowAfterMs) return;
    form_ = std::make_unique<TfrmUninstallProgress>(product_name_);
    form_->Show();
  }
  last_update_ = now;
  // Multiplying first keeps the fraction: 3 of 8 gives 300 / 8 = 37. A total of 0 cannot be
  // divided by and counts as finished.
  form_->Progress.SetProgress(total == 0 ? 100 : static_cast<int>(done * 100 / total));
  app_.ProcessMessages();
}
