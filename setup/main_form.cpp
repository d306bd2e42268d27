/*
 * Carries the setup from the main window's creation to its end. FormCreate fills the captions and
 * the program-wide state and posts WM_STARTSETUP, which WndProc hands to WMStartSetup. That checks
 * the archive, then builds the wizard, gives it the checked file list and shows it. A close
 * request goes through FormCloseQuery, which settles the exit status and terminates the
 * application.
 */
#include "setup/main_form.h"

#include <utility>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "setup/archive_check.h"
#include "setup/earlier_install.h"
#include "setup/setup_form.h"
#include "texts/texts.h"

using texts::TextId;

TfrmMain* frmMain = nullptr;
TfrmCopy* frmCopy = nullptr;
TfrmSetup* frmSetup = nullptr;
std::unique_ptr<TStringList> FileList;
std::string WinDir;
TTextFile LogFile;
// Starts as success, so each early end has to overwrite it: a failed archive check with
// kExitFailed, a confirmed close before the finish page with kExitCancelled.
int ExitStatus = kExitInstalled;
TSetupOptions SetupOptions;
TRunLog SetupRunLog;

TfrmMain::TfrmMain() : TForm("TfrmMain") {
  frmMain = this;
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons({.system_menu = true, .minimize = false, .maximize = false});
  SetPosition(TPosition::poDefault);
  SetClientSize(536, 348);

  Grad.SetColorStart(clBlue);
  Grad.SetColorEnd(clBlack);
  TFont caption_font;
  caption_font.name = "Times New Roman";
  caption_font.height = -37;
  caption_font.bold = true;
  caption_font.italic = true;
  caption_font.charset = ANSI_CHARSET;
  caption_font.color = clBlack;
  // The shadow lies 4 pixels right of and below lblTop: 28, 20 against 24, 16.
  lblBottom.SetBounds(28, 20, 0, 0);
  lblBottom.SetFont(caption_font);
  lblBottom.SetTransparent(true);
  caption_font.color = clWhite;
  lblTop.SetBounds(24, 16, 0, 0);
  lblTop.SetFont(caption_font);
  lblTop.SetTransparent(true);

  OnCreate = [this] { FormCreate(); };
  OnCloseQuery = [this](bool& can_close) { FormCloseQuery(can_close); };
  OnDestroy = [this] { FormDestroy(); };
  DoCreate();
}

// The wizard was built with a reference to this form, so it is destroyed here, while the form
// still exists. The globals are plain pointers and are cleared so that none is left dangling.
TfrmMain::~TfrmMain() {
  DoDestroy();
  setup_.reset();
  frmSetup = nullptr;
  if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::FormCreate() {
  Page = 0;
  lblTop.SetCaption(SetupControl.CaptionName);
  lblBottom.SetCaption(SetupControl.CaptionName);
  SetCaption(texts::Format(TextId::MainCaption, {SetupControl.ProgramName}));
  FileList = std::make_unique<TStringList>();
  WinDir = WindowsDirectoryWithBackslash();
  SetWindowState(TWindowState::wsMaximized);
  // Posted, not sent: the wizard comes once the loop has shown this window.
  PostMessageA(Handle(), WM_STARTSETUP, 0, 0);
}

void TfrmMain::WMStartSetup() {
  // A damaged setup program says so before it asks or writes anything.
  TStringList files;
  try {
    TCompress comp;
    files = CheckSetupArchive(comp, "");
  } catch (const std::exception& e) {
    SetupRunLog.Error(e.what());
    Application->HandleException(e);
    ExitStatus = kExitFailed;
    Application->Terminate();
    return;
  }
  setup_ = std::make_unique<TfrmSetup>(*this);
  frmSetup = setup_.get();
  // The list from the check is moved, not copied; files is not to be read after this.
  frmSetup->ArchiveFiles = std::move(files);
  const std::string& name = SetupControl.ProgramName;
  frmSetup->SetCaption(name);
  // The destination /D= names, else where the product is installed already
  // (so that a reinstallation does not leave a second copy), else the default.
  const TEarlierInstall earlier = FindEarlierInstall(SetupControl.ProgramName, SetupControl.Scope);
  // An earlier installation found without a location falls through to TargetPath, so the directory
  // is not left blank on its account.
  frmSetup->lblDestPath.SetDirName(!SetupOptions.destination.empty() ? SetupOptions.destination
                                   : earlier.found && !earlier.location.empty()
                                       ? earlier.location
                                       : SetupControl.TargetPath);
  frmSetup->lblWelcome.SetCaption(texts::Format(TextId::Welcome, {name}));
  frmSetup->lblFinish.SetCaption(texts::Format(TextId::Installed, {name}));
  frmSetup->pnlPath.Hide();
  frmSetup->pnlCustom.Hide();
  frmSetup->pnlFinish.Hide();
  frmSetup->Browser.TargetFolder = name;
  frmSetup->Show();
}

// Any answer but yes keeps the window open and leaves the exit status alone. The page is compared
// with 3 for equality because the numbers do not follow the wizard's order: the license page is 4
// yet comes before the finish.
void TfrmMain::FormCloseQuery(bool& can_close) {
  if (ConfirmDlg(texts::Text(TextId::CancelSetupQuestion)) != mrYes) {
    can_close = false;
    return;
  }
  // Once the finish page is reached, the product is installed.
  if (Page != 3) ExitStatus = kExitCancelled;
  Application->Terminate();
}

void TfrmMain::FormDestroy() {
  FileList.reset();
}

LRESULT TfrmMain::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_STARTSETUP) {
    WMStartSetup();
    return 0;
  }
  return TForm::WndProc(msg, wp, lp);
}
