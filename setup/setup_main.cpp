// The program entry: COM for the GUI thread, the application object, the main
// window and the hidden progress window, then the message loop, which shows the
// main window and delivers the message that starts the wizard. The command line
// is not read.
#include <windows.h>

#include "platform/application.h"
#include "setup/copy_form.h"
#include "setup/main_form.h"
#include "shell/uptshell95.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  UPTShell95 com;
  TApplication app;
  app.Initialize();
  try {
    app.CreateForm<TfrmMain>();
    app.CreateForm<TfrmCopy>();
  } catch (const std::exception& e) {
    app.ShowException(e);
    return 1;
  }
  app.Run();
  return 0;
}
