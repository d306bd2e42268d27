// Forms: top-level windows of one of our window classes (named after the form's
// class, so that other programs find them by class and caption), with border
// styles, stay-on-top, position, window state, client size, modeless and modal
// showing, a default and a cancel button for Enter and Esc, and the create,
// close-query and destroy events.
#pragma once

#include <functional>
#include <string>

#include "platform/controls.h"

class TButton;
class TForm;

// What forms need of the program's message loop: a modal form runs it until
// it has a result, and closing the main form ends it. The application object
// (platform/application.h) is that loop and registers itself here while it
// exists, so that forms need not know it.
class TMessageLoop {
 public:
  // Waits for one message and handles it; false once the quit message came.
  virtual bool HandleMessage() = 0;
  virtual bool Terminated() const = 0;
  virtual void Terminate() = 0;
  virtual TForm* MainForm() const = 0;
  // A modal form is on screen and its loop runs.
  virtual void ModalShown(TForm& form) = 0;

 protected:
  ~TMessageLoop() = default;
};
// The loop that forms use; null while there is none.
TMessageLoop* MessageLoop();
void SetMessageLoop(TMessageLoop* loop);

enum class TBorderStyle { bsNone, bsSingle, bsDialog };
struct TBorderIcons {
  bool system_menu = true;  // the system menu and the close box
  bool minimize = true;
  bool maximize = true;
};
enum class TPosition { poDefault, poScreenCenter };
enum class TWindowState { wsNormal, wsMaximized };

class TForm : public TWinControl {
 public:
  // class_name: the window class, registered on first use. owner: the form
  // this one stays in front of (and goes with), or null.
  explicit TForm(const char* class_name, TForm* owner = nullptr);
  ~TForm() override;

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }

  void SetBorderStyle(TBorderStyle style);
  void SetBorderIcons(TBorderIcons icons);
  void SetStayOnTop(bool on_top);
  void SetPosition(TPosition position) { position_ = position; }
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState state);
  void SetClientSize(int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;

  // Shows the form modelessly (brought to the front) or hides it.
  void Show();
  void Hide() { SetVisible(false); }
  // Shows the form modally: every other window of the program is disabled
  // until a button with a modal result, Close or the close box ends it.
  TModalResult ShowModal();
  bool InModalLoop() const { return modal_; }
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult result) { modal_result_ = result; }
  // Asks OnCloseQuery; when it agrees, a modal form ends with mrCancel, the
  // main form requests termination, and the form is hidden.
  void Close();

  // The DPI the form's layout is at: 96 as built, the monitor's once shown.
  int PixelsPerInch() const { return dpi_; }

  // The control that has the keyboard focus when the form is (next) shown.
  void SetActiveControl(TWinControl* control);

  // Enter presses the default button, Esc the cancel button.
  void SetDefaultButton(TButton* button) { default_button_ = button; }
  void SetCancelButton(TButton* button) { cancel_button_ = button; }
  // A button's requests, from wherever it lies on the form.
  void RequestDefaultButton(TButton* button) override { SetDefaultButton(button); }
  void RequestCancelButton(TButton* button) override { SetCancelButton(button); }
  void RequestModalResult(TModalResult result) override { SetModalResult(result); }

  std::function<void()> OnCreate;
  std::function<void(bool& can_close)> OnCloseQuery;
  std::function<void()> OnDestroy;

 protected:
  // Derived forms call these at the end of their constructor and at the start
  // of their destructor, when their controls exist.
  void DoCreate();
  void DoDestroy();
  // A form that lays itself out at the DPI it will be shown at says so here,
  // so that it is not scaled again.
  void SetBuiltAtDpi(int dpi) { dpi_ = dpi; }
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void VisibleChanged() override;
  void BoundsChanged() override;

 private:
  void ApplyStyle();
  void ApplyClientSize();
  void CenterOnScreen();
  void FocusFirstControl();
  // The tab stop Tab (or Shift+Tab) goes to from a window of the form.
  HWND NextTabStop(HWND from, bool previous) const;
  void ScaleTo(int dpi);
  void NotifyModalShown();

  TBorderStyle border_style_ = TBorderStyle::bsSingle;
  TBorderIcons border_icons_;
  bool stay_on_top_ = false;
  TPosition position_ = TPosition::poDefault;
  TWindowState window_state_ = TWindowState::wsNormal;
  int client_width_ = 320, client_height_ = 240;
  int dpi_ = 96;
  bool shown_once_ = false;
  bool modal_ = false;
  TModalResult modal_result_ = mrNone;
  TButton* default_button_ = nullptr;
  TButton* cancel_button_ = nullptr;
  HWND last_focus_ = nullptr;
};
