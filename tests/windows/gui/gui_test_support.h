// Helpers for in-process GUI tests: a scripted answer for each modal dialog a
// test expects (so that no test ever waits on a dialog), keys sent through the
// real message loop, and a hidden form to place controls on.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

namespace gui_test {

// Answers the modal forms shown while it lives, in order, through the
// application's modal-shown hook. A form nobody scripted is a test failure and
// is cancelled, so a test never hangs on it.
class DialogScript {
 public:
  explicit DialogScript(TApplication& app);
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // The next modal form gets this action.
  void Then(std::function<void(TForm&)> action);
  // The next modal form is a message dialog: press the button with that caption.
  void Answer(const std::string& button_caption);
  // The next modal form gets a key, as the user would press it.
  void PressKey(WPARAM key);

  // Caption and text of every message dialog seen, in order.
  std::vector<std::string> captions;
  std::vector<std::string> messages;
  int Pending() const { return static_cast<int>(actions_.size()); }

 private:
  TApplication& app_;
  std::deque<std::function<void(TForm&)>> actions_;
};

// Posts a key press to the focused window (or to `target`), to be handled by
// the modal or main message loop as if typed.
void PostKey(WPARAM key, HWND target = nullptr);
// Presses a button the way the system does (BM_CLICK).
void Click(HWND button);
// Handles messages until `done` holds or about two seconds have passed.
bool PumpUntil(TApplication& app, const std::function<bool()>& done);

// A hidden form with a client area of the given size.
class TestForm : public TForm {
 public:
  TestForm(int client_width, int client_height);
};

// A directory under the Windows temporary directory, removed with its contents.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  const std::string& Path() const { return path_; }
  std::string Make(const std::string& relative);  // creates the subdirectory, returns its path

 private:
  std::string path_;
};

}  // namespace gui_test
