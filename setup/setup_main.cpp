// The program entry: COM for the GUI thread, the application object, the main
// window and the hidden progress window, then the message loop, which shows the
// main window and delivers the message that starts the wizard. The command line
// is not read. One setup of the product runs at a time; the exit status says
// how the setup ended (setup/main_form.h).
#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/application.h"
#include "setup/copy_form.h"
#include "setup/main_form.h"
#include "shell/uptshell95.h"

namespace {

// Held while the setup runs; a second setup of the product finds it.
class TSingleSetup {
 public:
  explicit TSingleSetup(const std::string& product)
      : mutex_(CreateMutexA(nullptr, FALSE, ("Local\\" + product + " Setup").c_str())),
        first_(mutex_ && GetLastError() != ERROR_ALREADY_EXISTS) {}
  ~TSingleSetup() {
    if (mutex_) CloseHandle(mutex_);
  }
  TSingleSetup(const TSingleSetup&) = delete;
  TSingleSetup& operator=(const TSingleSetup&) = delete;
  bool First() const { return first_; }

 private:
  HANDLE mutex_;
  bool first_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  UPTShell95 com;
  TApplication app;
  app.Initialize();
  const TSetupControl settings = BuildSetupControl();
  const TSingleSetup single(settings.ProgramName);
  if (!single.First()) {
    app.ShowException(std::runtime_error(settings.ProgramName +
                                         " Setup is already running. Finish or cancel it first."));
    return kExitAlreadyRunning;
  }
  try {
    app.CreateForm<TfrmMain>();
    app.CreateForm<TfrmCopy>();
  } catch (const std::exception& e) {
    app.ShowException(e);
    return 1;
  }
  app.Run();
  return ExitStatus;
}
