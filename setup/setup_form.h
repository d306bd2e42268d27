// TfrmSetup: the wizard. Four pages lie on top of each other (welcome,
// credentials, destination, finish), and a fifth, the license, after the
// welcome page when the product has one; the main window's Page says which
// one is in view, and Next (Finish on the last page) is the state machine of the
// whole setup. Cancel only asks the main window to close.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "compress/string_list.h"
#include "compress/tcompress.h"
#include "controls/browse_dlg.h"
#include "controls/dir_label.h"
#include "controls/gradient.h"
#include "platform/ext_ctrls.h"
#include "platform/forms.h"
#include "platform/std_ctrls.h"
#include "setup/install_journal.h"
#include "setup/installation_run.h"
#include "setup/license_page.h"
#include "setup/setup_view.h"
#include "shell/shortcut.h"

class TfrmMain;

// The main window's Page while the license page is in view.
inline constexpr int kLicensePageNumber = 4;

class TfrmSetup : public TForm {
 public:
  explicit TfrmSetup(TfrmMain& owner);

  // The frame, on every page. The button panel is made before the bevel, so
  // the bevel lies above it as a separating line.
  TPanel Panel1{this};
  TButton btnNext{&Panel1};
  TButton btnCancel{&Panel1};
  TBevel Bevel1{this};
  TPanel Panel2{this};
  TPanel Panel3{&Panel2};
  TGradient Gradient1{&Panel3};

  TPanel pnlStart{this};
  TLabel lblWelcome{&pnlStart};
  TLabel Label2{&pnlStart};
  TLabel Label3{&pnlStart};

  TPanel pnlCustom{this};
  TLabel Label10{&pnlCustom};
  TLabel Label8{&pnlCustom};
  TEdit txtUser{&pnlCustom};
  TLabel Label9{&pnlCustom};
  TEdit txtPass{&pnlCustom};
  TLabel Label11{&pnlCustom};

  TPanel pnlPath{this};
  TLabel Label5{&pnlPath};
  TLabel Label6{&pnlPath};
  TLabel Label7{&pnlPath};
  TGroupBox grpPathname{&pnlPath};
  TDirLabel lblDestPath{&grpPathname};
  TButton Button1{&grpPathname};

  TPanel pnlFinish{this};
  TLabel lblFinish{&pnlFinish};
  TCheckBox chkReadme{&pnlFinish};
  TCheckBox chkRunProgram{&pnlFinish};
  TLabel Label1{&pnlFinish};

  // Made only when the product has a license.
  std::unique_ptr<TLicensePage> License;

  TTarnBrowseDir Browser;
  TCompress Comp;
  TShortcut Shortcut;

  // The destination with one trailing backslash, set by the installation run.
  std::string InstallDir;
  // Where the run puts the uninstaller: the Windows directory, or the
  // user's own for a per-user installation (with one trailing backslash).
  std::string UninstallerDir;
  // The archive's files as the check at the start listed them, for the
  // decisions on the destination page.
  TStringList ArchiveFiles;
  // The answer to the backup question.
  bool BackupFiles = false;
  // What the setup changed so far (the destination it made, then the whole
  // run), to be put back when it fails or is cancelled.
  TInstallJournal Journal;
  std::vector<TPendingFile> PendingFiles;

  void btnNextClick();
  void btnCancelClick();
  void txtUserChange();
  void Button1Click();
  // The installation run, started by Next on the destination page, and the
  // archive component's two handlers during its expansion.
  void InstallFiles();
  void CompCheckFile(std::string& filepath, TCProcessMode mode);
  void CompShowProgress(int32_t& PercentageDone);
  // The finish page in view: Next captioned "Finish", Page 3, the wizard shown.
  void ShowFinishPage();

 private:
  void NextOnDestinationPage();
  // The page after the welcome page and the license: credentials or destination.
  void ShowPageAfterLicense();
  // Ends a run that failed or was cancelled: the error shown (when there is
  // one), everything put back, the program ended with the exit status.
  void EndStoppedRun(const std::exception* failure, int exit_status);
  void Finish();
  TfrmMain& main_;
  TSetupView view_{*this};
};

// The questions of the destination page.
std::string NewerVersionQuestion(const TSetupControl& settings, const std::string& installed);
std::string CreateDirectoryQuestion(const std::string& dir);
// The finish page's text when files in use are replaced when Windows next
// starts.
std::string RestartNeededFinishText(const std::string& program_name);
