// The application object: the one message loop of the program, the forms it
// owns, termination, and the handler that every exception raised inside a
// window procedure ends up in (through platform/callback_exceptions.h).
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms.h"

class TApplication : public TMessageLoop {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Loads the common controls.
  void Initialize();

  // Creates a form that the application owns until it goes; the first one
  // created is the main form.
  template <typename T, typename... Args>
  T* CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T* p = form.get();
    forms_.push_back(std::move(form));
    if (!main_form_) main_form_ = p;
    return p;
  }
  TForm* MainForm() const override { return main_form_; }

  // Shows the main form and handles messages until termination is requested.
  void Run();
  // Handles every message waiting in the queue, then returns.
  void ProcessMessages();
  // Waits for one message and handles it; false once the quit message came.
  bool HandleMessage() override;
  // Requests termination: the quit message is posted and ends the loop.
  void Terminate() override;
  bool Terminated() const override { return terminated_; }

  // Title of the message box of the default exception handler.
  std::string Title = "SetupProg";
  // Unassigned: HandleException shows the message in a message box.
  std::function<void(const std::exception&)> OnException;
  void HandleException(const std::exception& e);
  void ShowException(const std::exception& e);

  // Called once for every modal form, as soon as it is on screen and its modal
  // loop runs. Unassigned: nothing. Tests answer dialogs through it.
  std::function<void(TForm&)> OnModalShown;
  void ModalShown(TForm& form) override {
    if (OnModalShown) OnModalShown(form);
  }

 private:
  void Dispatch(MSG& msg);
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
};

// The program's application object (null when there is none).
extern TApplication* Application;
