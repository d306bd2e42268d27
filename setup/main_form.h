// TfrmMain: the maximised background window. It shows the product's caption,
// white with a black shadow, over a blue-to-black gradient; holds the
// program-wide state of the installation; starts the wizard once the message
// loop runs (WM_STARTSETUP, posted to itself); and asks the one close question
// before the program ends early, however the close is asked for.
#pragma once

#include <memory>
#include <string>

#include "compress/string_list.h"
#include "controls/gradient.h"
#include "platform/forms.h"
#include "platform/std_ctrls.h"
#include "platform/text_file.h"
#include "product/exit_status.h"
#include "setup/command_line.h"
#include "setup/run_log.h"
#include "setup/setup_control.h"

class TfrmSetup;
class TfrmCopy;

// Private message that starts the wizard; its parameters are not read.
inline constexpr UINT WM_STARTSETUP = WM_USER + 1;

class TfrmMain : public TForm {
 public:
  TfrmMain();
  ~TfrmMain() override;

  TGradient Grad{this};
  TLabel lblBottom{this};
  TLabel lblTop{this};
  TSetupControl SetupControl = BuildSetupControl();

  // The wizard's page: 0 welcome, 1 credentials, 2 destination, 3 finish,
  // 4 license (kLicensePageNumber).
  int Page = 0;

  void FormCreate();
  void WMStartSetup();
  void FormCloseQuery(bool& can_close);
  void FormDestroy();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  std::unique_ptr<TfrmSetup> setup_;  // the wizard goes with this window
};

extern TfrmMain* frmMain;
extern TfrmCopy* frmCopy;
extern TfrmSetup* frmSetup;
// The program-wide file list (filled by the installation run), the Windows
// directory with one trailing backslash, and the install log.
extern std::unique_ptr<TStringList> FileList;
extern std::string WinDir;
extern TTextFile LogFile;
// The options of the command line (a destination given with /D=).
extern TSetupOptions SetupOptions;
// The log /LOG= asks for (closed when none was asked for).
extern TRunLog SetupRunLog;

// The program's exit status (setup/exit_status.h).
extern int ExitStatus;
