/*
 * Registers itself as the process-wide message loop and exception handler, then takes messages off
 * the queue until the quit message arrives. Waiting and polling share one dispatcher, which offers
 * a message to the form's keyboard navigation before ordinary delivery. Forms are destroyed while
 * the global registrations still stand, so their teardown can still reach the application.
 */
#include "platform/application.h"

#include <commctrl.h>

#include "platform/callback_exceptions.h"
#include "platform/forms.h"

TApplication* Application = nullptr;

TApplication::TApplication() {
  Application = this;
  SetMessageLoop(this);
  SetCallbackExceptionHandler([this](const std::exception& e) { HandleException(e); });
}

TApplication::~TApplication() {
  // Forms go in the reverse order of their creation.
  while (!forms_.empty()) forms_.pop_back();
  if (Application == this) {
    Application = nullptr;
    SetMessageLoop(nullptr);
    SetCallbackExceptionHandler(nullptr);
  }
}

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
}

void TApplication::Run() {
  if (main_form_) main_form_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::Dispatch(MSG& msg) {
  // Keyboard navigation of our forms: Tab, Enter for the default button, Esc.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  auto* form = root ? dynamic_cast<TForm*>(TWinControl::FromHandle(root)) : nullptr;
  // Tab in the form's own tab order, which may differ from the order in
  // which the windows lie (the dialog manager's).
  if (form && msg.message == WM_KEYDOWN && msg.wParam == VK_TAB &&
      !(SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
        (DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))) {
    // A wParam of 1 moves to the previous control and 0 to the next; the zero lParam marks it as a
    // direction, not a window handle.
    SendMessageA(root, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
    return;
  }
  if (form && IsDialogMessageA(root, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

bool TApplication::HandleMessage() {
  MSG msg;
  // Zero means the quit message and -1 a failed call; both end the loop.
  if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
    terminated_ = true;
    return false;
  }
  Dispatch(msg);
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Peeking has already removed the quit message from the queue, so this flag must carry it to
      // the loop in Run.
      terminated_ = true;
      return;
    }
    Dispatch(msg);
  }
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

void TApplication::HandleException(const std::exception& e) {
  if (OnException)
    OnException(e);
  else
    ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  MessageBoxA(GetActiveWindow(), e.what(), Title.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}
