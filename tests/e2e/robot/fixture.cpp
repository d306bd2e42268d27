// robot_fixture: a small window for trying the robot on its own. It has what
// the setup program's windows have: buttons, an edit, a check box, labels, a
// list box, a "Confirm" question and a close question, so that the robot's
// self-test runs apart from the real program.
#include <windows.h>

#include <initializer_list>

namespace {

// Numbering from 101 keeps these ids clear of IDOK (1) and IDCANCEL (2), which IsDialogMessageW
// can send as WM_COMMAND for Enter and Escape.
enum : int { kAsk = 101, kEdit, kCheck, kAnswer, kEcho, kList };

HWND answer_label, echo_label;

// Blocks in the message box's own modal loop until it is answered; anything but Yes, a failed call
// included, counts as no.
bool Ask(HWND owner, const wchar_t* question) {
  return MessageBoxW(owner, question, L"Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// For a child window the menu parameter carries the control id, which comes back in the low word
// of WM_COMMAND.
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x, int y,
           int w, int h) {
  return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Runs inside CreateWindowExW, so the controls exist before wWinMain shows the window.
    case WM_CREATE:
      Child(hwnd, L"Button", L"&Ask", BS_PUSHBUTTON, kAsk, 10, 10, 80, 25);
      Child(hwnd, L"Edit", L"", WS_BORDER | ES_AUTOHSCROLL, kEdit, 10, 45, 200, 21);
      Child(hwnd, L"Button", L"&Tick me", BS_AUTOCHECKBOX, kCheck, 10, 75, 150, 20);
      answer_label = Child(hwnd, L"Static", L"no answer yet", 0, kAnswer, 10, 105, 200, 20);
      echo_label = Child(hwnd, L"Static", L"", 0, kEcho, 10, 130, 200, 20);
      {
        HWND list = Child(hwnd, L"ListBox", L"", WS_BORDER | LBS_NOTIFY, kList, 220, 10, 80, 60);
        for (const wchar_t* item : {L"one", L"two", L"three"})
          SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) == kAsk && HIWORD(wp) == BN_CLICKED)
        SetWindowTextW(answer_label, Ask(hwnd, L"Proceed?\r\rReally ?") ? L"yes" : L"no");
      // A double click on a new item reports LBN_SELCHANGE first, so its text reaches the echo
      // label and then the answer label.
      if (LOWORD(wp) == kList && (HIWORD(wp) == LBN_SELCHANGE || HIWORD(wp) == LBN_DBLCLK)) {
        HWND list = reinterpret_cast<HWND>(lp);
        // LB_GETTEXT takes no buffer size, so each item added in WM_CREATE must stay under 64
        // characters.
        wchar_t item[64];
        SendMessageW(list, LB_GETTEXT, SendMessageW(list, LB_GETCURSEL, 0, 0),
                     reinterpret_cast<LPARAM>(item));
        SetWindowTextW(HIWORD(wp) == LBN_DBLCLK ? answer_label : echo_label, item);
      }
      if (LOWORD(wp) == kEdit && HIWORD(wp) == EN_CHANGE) {
        wchar_t text[256];
        GetWindowTextW(reinterpret_cast<HWND>(lp), text, 256);
        SetWindowTextW(echo_label, text);
      }
      return 0;
    case WM_CLOSE:
      // After a No the message must not reach DefWindowProcW, which would destroy the window
      // anyway.
      if (Ask(hwnd, L"Are you sure you want to quit?")) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour used as a class brush is passed as its index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"RobotFixture";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, L"RobotFixture", L"Robot Fixture", WS_OVERLAPPEDWINDOW, 100, 100,
                              320, 220, nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  MSG msg;
  // Ends on 0, the WM_QUIT posted by WM_DESTROY, and on -1, an error.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Gives the plain window a dialog's keyboard handling, such as Alt+A for "&Ask"; a message
    // handled here must not be dispatched again.
    if (IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
