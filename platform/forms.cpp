/*
 * Runs top-level windows from creation through showing, scaling and focus to closing. Setters
 * store a property and apply it to the window; what has to wait for the window to appear is done
 * in VisibleChanged, which SetVisible leads to. ShowModal disables the thread's other windows and
 * pumps the registered message loop until modal_result_ is no longer mrNone; buttons and Close end
 * it by setting that field. WndProc answers the dialog manager's messages, which is how Tab, Enter
 * and Esc reach the tab order and the default and cancel buttons.
 */
#include "platform/forms.h"

#include <vector>

#include "platform/std_ctrls.h"

namespace {
// Not owned here. ShowModal needs a loop to be registered; Close and NotifyModalShown also work
// without one.
TMessageLoop* message_loop = nullptr;
}  // namespace

TMessageLoop* MessageLoop() {
  return message_loop;
}
void SetMessageLoop(TMessageLoop* loop) {
  message_loop = loop;
}

namespace {
// Posted to a modal form when its loop starts: it is then on screen.
constexpr UINT kModalShownMessage = WM_APP + 0x100;

// Remembers just the windows that this modal run disabled and enables them again on destruction,
// also when an exception leaves the loop. With nested modal forms, a window the outer form
// disabled is not recorded by the inner one, so it stays disabled until the outer form ends.
struct DisabledWindows {
  HWND except;
  std::vector<HWND> windows;
  ~DisabledWindows() {
    for (HWND h : windows) EnableWindow(h, TRUE);
  }
};

BOOL CALLBACK DisableWindow(HWND h, LPARAM param) {
  auto* d = reinterpret_cast<DisabledWindows*>(param);
  if (h != d->except && IsWindowVisible(h) && IsWindowEnabled(h)) {
    EnableWindow(h, FALSE);
    d->windows.push_back(h);
  }
  // TRUE keeps the enumeration going to the next window.
  return TRUE;
}
}  // namespace

// The window is created hidden with a bare popup style; ApplyStyle then needs its handle to add
// the caption, the border and the default client size.
TForm::TForm(const char* class_name, TForm* owner) : TWinControl(nullptr) {
  RegisterOwnClass(class_name);
  StoreVisible(false);
  CreateHandle(class_name, WS_POPUP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
               owner ? owner->Handle() : nullptr);
  ApplyStyle();
}

TForm::~TForm() = default;

void TForm::DoCreate() {
  if (OnCreate) OnCreate();
}

void TForm::DoDestroy() {
  if (OnDestroy) OnDestroy();
}

void TForm::SetBorderStyle(TBorderStyle style) {
  border_style_ = style;
  ApplyStyle();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  border_icons_ = icons;
  ApplyStyle();
}

void TForm::SetStayOnTop(bool on_top) {
  stay_on_top_ = on_top;
  ApplyStyle();
}

void TForm::SetWindowState(TWindowState state) {
  window_state_ = state;
  // While the form is hidden the state is only stored; VisibleChanged uses it at the next showing.
  if (Visible())
    ShowWindow(Handle(), state == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void TForm::SetClientSize(int width, int height) {
  client_width_ = width;
  client_height_ = height;
  ApplyClientSize();
}

int TForm::ClientWidth() const {
  RECT r;
  GetClientRect(Handle(), &r);
  return r.right;
}

int TForm::ClientHeight() const {
  RECT r;
  GetClientRect(Handle(), &r);
  return r.bottom;
}

void TForm::ApplyStyle() {
  HWND h = Handle();
  // These bits describe the window's present state, not its look. Writing a style without them
  // would make Windows and the form disagree on whether it is visible, disabled or maximized.
  const DWORD kept = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)) &
                     (WS_VISIBLE | WS_DISABLED | WS_MAXIMIZE | WS_MINIMIZE);
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | kept;
  DWORD ex = WS_EX_CONTROLPARENT;
  const DWORD system_menu = border_icons_.system_menu ? WS_SYSMENU : 0;
  switch (border_style_) {
    case TBorderStyle::bsNone:
      break;
    case TBorderStyle::bsDialog:
      style |= WS_CAPTION | system_menu;
      ex |= WS_EX_DLGMODALFRAME;
      break;
    case TBorderStyle::bsSingle:
      style |= WS_CAPTION | system_menu;
      if (border_icons_.system_menu && border_icons_.minimize) style |= WS_MINIMIZEBOX;
      if (border_icons_.system_menu && border_icons_.maximize) style |= WS_MAXIMIZEBOX;
      break;
  }
  if (stay_on_top_) ex |= WS_EX_TOPMOST;
  SetWindowLongPtrA(h, GWL_STYLE, static_cast<LONG_PTR>(style));
  SetWindowLongPtrA(h, GWL_EXSTYLE, static_cast<LONG_PTR>(ex));
  // Changing the topmost bit alone does not move the window in the Z order, and Windows caches the
  // frame until SWP_FRAMECHANGED. The client size is applied afterwards because a new border
  // changes the outer size it needs.
  SetWindowPos(h, stay_on_top_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ApplyClientSize();
}

void TForm::ApplyClientSize() {
  HWND h = Handle();
  // A maximized window keeps the size the system gave it.
  if (IsZoomed(h)) return;
  RECT r{0, 0, client_width_, client_height_};
  // The frame at the window's own DPI where the system can tell it.
  using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  // Looked up at run time, once, because older Windows versions lack this function and a direct
  // import would keep the program from starting there.
  static const auto adjust_for_dpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "AdjustWindowRectExForDpi")));
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_EXSTYLE));
  if (!adjust_for_dpi ||
      !adjust_for_dpi(&r, style, FALSE, ex_style, static_cast<UINT>(WindowDpi(h))))
    AdjustWindowRectEx(&r, style, FALSE, ex_style);
  // The adjusted rectangle grows outwards from the client area, so its left and top can be
  // negative. A client width of 320 with borders of 3 gives -3 to 323, an outer width of 326.
  SetWindowPos(h, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterOnScreen() {
  RECT r;
  GetWindowRect(Handle(), &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Centres on the primary monitor: a form 400 wide on a screen of 1920 gets its left edge at 760.
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::BoundsChanged() {
  SetWindowPos(Handle(), nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show() {
  SetVisible(true);
  SetForegroundWindow(Handle());
}

void TForm::VisibleChanged() {
  HWND h = Handle();
  if (!Visible()) {
    ShowWindow(h, SW_HIDE);
    return;
  }
  // Scaling comes before centring because it changes the size that centring uses. Both happen at
  // the first showing only, so a form shown again stays where the user left it.
  if (!shown_once_) ScaleTo(WindowDpi(h));
  if (!shown_once_ && position_ == TPosition::poScreenCenter) CenterOnScreen();
  shown_once_ = true;
  ShowWindow(h, window_state_ == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  if (stay_on_top_) SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND focus = GetFocus();
  // Focus already inside the form is left alone.
  if (!focus || (focus != h && !IsChild(h, focus))) FocusFirstControl();
  UpdateWindow(h);
}

void TForm::ScaleTo(int dpi) {
  if (dpi <= 0 || dpi == dpi_) return;
  const int from = dpi_;
  dpi_ = dpi;
  // The stored client size is always in pixels at dpi_, so it is converted with the layout: 320 by
  // 240 at 96 becomes 480 by 360 at 144.
  client_width_ = MulDiv(client_width_, dpi, from);
  client_height_ = MulDiv(client_height_, dpi, from);
  ChangeScale(dpi, from);
  ApplyClientSize();
}

void TForm::SetActiveControl(TWinControl* control) {
  // For a hidden form the handle is only remembered, and FocusFirstControl picks it up when the
  // form is shown.
  last_focus_ = control ? control->Handle() : nullptr;
  if (last_focus_ && IsWindowVisible(Handle())) ::SetFocus(last_focus_);
}

void TForm::FocusFirstControl() {
  HWND h = Handle();
  // The remembered window may since have been destroyed, hidden or disabled; then the first tab
  // stop takes the focus instead.
  if (last_focus_ && IsWindow(last_focus_) && IsChild(h, last_focus_) &&
      IsWindowVisible(last_focus_) && IsWindowEnabled(last_focus_)) {
    ::SetFocus(last_focus_);
    return;
  }
  if (HWND first = NextTabStop(nullptr, false)) ::SetFocus(first);
}

HWND TForm::NextTabStop(HWND from, bool previous) const {
  std::vector<HWND> order;
  CollectTabOrder(order);
  const auto is_stop = [](HWND h) {
    return IsWindowVisible(h) && IsWindowEnabled(h) &&
           (GetWindowLongPtrA(h, GWL_STYLE) & WS_TABSTOP);
  };
  const int n = static_cast<int>(order.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (order[static_cast<size_t>(i)] == from) at = i;
  if (at < 0) at = previous ? 0 : n - 1;  // from nowhere: the first (or the last)
  // Walks the order as a ring and tries the starting window last. Adding n before the second
  // modulo keeps the index from going negative: with n = 5, going back from 0 gives (-1 + 5) % 5 =
  // 4. An empty order skips the loop, so there is no division by zero.
  for (int step = 1; step <= n; ++step) {
    const HWND h = order[static_cast<size_t>(((at + (previous ? -step : step)) % n + n) % n)];
    if (is_stop(h)) return h;
  }
  return nullptr;
}

TModalResult TForm::ShowModal() {
  HWND h = Handle();
  HWND active = GetActiveWindow();
  // Owned by the window in front, so the dialog stays in front of it (also of
  // a stay-on-top window).
  if (active && active != h)
    SetWindowLongPtrA(h, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(active));
  // A result left from an earlier run would end the loop at once.
  modal_result_ = mrNone;
  modal_ = true;
  {
    // The inner block enables the other windows before Hide runs. If they were still disabled at
    // that point, Windows could activate another program's window instead.
    DisabledWindows disabled{h, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled));
    Show();
    // Posted rather than sent, so that it is handled from inside the loop below.
    PostMessageA(h, kModalShownMessage, 0, 0);
    while (modal_result_ == mrNone) {
      message_loop->HandleMessage();
      // Termination ends this loop too, so nested modal forms unwind one after another.
      if (message_loop->Terminated()) modal_result_ = mrCancel;
    }
  }
  Hide();
  modal_ = false;
  if (active && IsWindow(active) && IsWindowVisible(active)) SetActiveWindow(active);
  return modal_result_;
}

void TForm::NotifyModalShown() {
  // The form may have been ended before the posted message is handled, hence the test of modal_.
  if (modal_ && message_loop) message_loop->ModalShown(*this);
}

void TForm::Close() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(can_close);
  if (!can_close) return;
  // A modal form is not hidden here: setting the result lets ShowModal leave its loop and do the
  // hiding after the other windows are enabled.
  if (modal_) {
    modal_result_ = mrCancel;
    return;
  }
  if (message_loop && message_loop->MainForm() == this) message_loop->Terminate();
  Hide();
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      Close();
      return 0;
    case DM_GETDEFID:
      // The dialog manager asks this when Enter is pressed. Without a usable default button the
      // answer is 0, and it falls back to IDOK.
      if (default_button_ && default_button_->Enabled())
        return MAKELRESULT(GetDlgCtrlID(default_button_->Handle()), DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      return TRUE;
    case WM_COMMAND:
      // Enter and Esc as the dialog manager reports them: no control behind them.
      if (!FromHandle(reinterpret_cast<HWND>(lp))) {
        const WORD id = LOWORD(wp);
        if (id == IDCANCEL && cancel_button_ && cancel_button_->Enabled()) {
          cancel_button_->Click();
          return 0;
        }
        if (default_button_ && default_button_->Enabled() &&
            (id == IDOK || id == GetDlgCtrlID(default_button_->Handle()))) {
          default_button_->Click();
          return 0;
        }
      }
      break;
    // Losing activation saves the focused control and gaining it restores that control. The
    // message ends here because the default handling would put the focus on the form itself.
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) last_focus_ = focus;
      } else {
        FocusFirstControl();
      }
      return 0;
    case WM_SIZE:
    case WM_MOVE: {
      // Records the rectangle the window really has, whether the user, the system or code moved
      // it; the base class still gets the message.
      RECT r;
      GetWindowRect(Handle(), &r);
      StoreBounds(r);
      break;
    }
    case WM_NEXTDLGCTL: {
      // From the dialog manager: Tab and Shift+Tab (the next or previous tab
      // stop), and a label's mnemonic (the label, then the control after it).
      HWND target = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : NextTabStop(GetFocus(), wp != 0);
      if (target && (target == Handle() || IsChild(Handle(), target))) {
        ::SetFocus(target);
        // Edit controls report DLGC_HASSETSEL; their whole text is selected, as in a standard
        // dialog when tabbing into a field.
        if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
          SendMessageA(target, EM_SETSEL, 0, -1);
      }
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: the layout follows, in the
      // rectangle the system suggests.
      ScaleTo(HIWORD(wp));
      // Set after ScaleTo, which sizes the window from the client size, so the rectangle suggested
      // by the system has the last word.
      const RECT* r = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(Handle(), nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case kModalShownMessage:
      NotifyModalShown();
      return 0;
  }
  return TWinControl::WndProc(msg, wp, lp);
}
