/*
 * Answers modal forms in a test without a user: the application's OnModalShown hook takes the next
 * queued action and runs it on the form just shown, with a five-second timer behind it that
 * cancels a form left open. Keys are posted, so a later turn of a message loop handles them, while
 * clicks are sent and handled at once. A DialogScript must be destroyed before its application,
 * whose hook it clears.
 */
#include "tests/windows/gui/gui_test_support.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <atomic>

#include "platform/files.h"

namespace gui_test {
namespace {
// A scripted answer that did not end its dialog: fail, and end it.
void CALLBACK DialogStillOpen(HWND window, UINT, UINT_PTR id, DWORD) {
  // A window timer fires again each period until it is killed.
  KillTimer(window, id);
  auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(window));
  if (!form || !form->InModalLoop()) return;
  ADD_FAILURE() << "modal form \"" << form->Caption() << "\" still open after its scripted answer";
  form->SetModalResult(mrCancel);
}
constexpr UINT_PTR kStillOpenTimer = 0x6E5;
}  // namespace

DialogScript::DialogScript(TApplication& app) : app_(app) {
  app_.OnModalShown = [this](TForm& form) {
    if (auto* message = dynamic_cast<TMessageForm*>(&form)) {
      captions.push_back(message->Caption());
      messages.push_back(message->Message());
    }
    if (actions_.empty()) {
      ADD_FAILURE() << "unexpected modal form \"" << form.Caption() << "\"";
      form.SetModalResult(mrCancel);
      return;
    }
    // Taken off the queue before it runs, so that an action which opens another modal form finds
    // the next entry in front.
    auto action = std::move(actions_.front());
    actions_.pop_front();
    SetTimer(form.Handle(), kStillOpenTimer, 5000, DialogStillOpen);
    action(form);
  };
}

DialogScript::~DialogScript() {
  // The hook captures this script, so it must not outlive it.
  app_.OnModalShown = nullptr;
  EXPECT_TRUE(actions_.empty()) << actions_.size() << " expected dialog(s) never came";
}

void DialogScript::Then(std::function<void(TForm&)> action) {
  actions_.push_back(std::move(action));
}

void DialogScript::Answer(const std::string& button_caption) {
  Then([button_caption](TForm& form) {
    auto* message = dynamic_cast<TMessageForm*>(&form);
    // A failed ASSERT leaves only this action, with the form still open; the timer then ends it.
    ASSERT_NE(message, nullptr) << "not a message dialog: " << form.Caption();
    TButton* button = message->FindButton(button_caption);
    ASSERT_NE(button, nullptr) << "no button " << button_caption;
    Click(button->Handle());
  });
}

void DialogScript::PressKey(WPARAM key) {
  Then([key](TForm& form) {
    HWND focus = GetFocus();
    // With the focus outside the form, the key goes to the form itself, not to a window behind it.
    PostKey(key, focus && IsChild(form.Handle(), focus) ? focus : form.Handle());
  });
}

void PostKey(WPARAM key, HWND target) {
  HWND to = target ? target : GetFocus();
  if (!to) ADD_FAILURE() << "no window has the keyboard focus";
  PostMessageA(to, WM_KEYDOWN, key, 1);
  // A key release carries bit 30 (the key was down) and bit 31 (it is going up) beside the repeat
  // count of 1.
  PostMessageA(to, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

void Click(HWND button) {
  SendMessageA(button, BM_CLICK, 0, 0);
}

bool PumpUntil(TApplication& app, const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    app.ProcessMessages();
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

TestForm::TestForm(int client_width, int client_height) : TForm("TTestForm") {
  SetBorderStyle(TBorderStyle::bsNone);
  SetClientSize(client_width, client_height);
}

TempTree::TempTree() {
  // The counter separates trees within one process, the process id those of runs side by side.
  static std::atomic<int> counter{0};
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  path_ = std::string(temp) + "gui-test-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(counter++);
  ForceDirectories(path_);
}

TempTree::~TempTree() {
  std::string from = path_ + '\0';  // double-NUL terminated
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationA(&op);
}

std::string TempTree::Make(const std::string& relative) {
  const std::string dir = path_ + "\\" + relative;
  ForceDirectories(dir);
  return dir;
}

}  // namespace gui_test
