/*
 * Builds the wizard's pages once and then moves through them by hiding one panel, showing the next
 * and setting the main window's Page, which Next reads at the following click. The destination
 * page hands over to the installation run, which works while the wizard is hidden and fills the
 * journal and the pending files through the archive component's handlers. A run that succeeds
 * leads to the finish page; one that fails or is cancelled is rolled back from that same journal,
 * and the program ends with a matching exit status.
 */
#include "setup/setup_form.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text_fit.h"
#include "setup/archive_check.h"
#include "setup/earlier_install.h"
#include "setup/install_scope_choice.h"
#include "setup/installation_run.h"
#include "setup/license_text.h"
#include "setup/main_form.h"
#include "setup/registration.h"  // kShortcutOptions
#include "setup/run_preparation.h"
#include "texts/texts.h"

using texts::TextId;

namespace {
// A label at a place, sized to its text, or with a size within which it wraps.
void PlaceLabel(TLabel& label, int left, int top, const std::string& text, int width = 0,
                int height = 0) {
  label.SetBounds(left, top, width, height);
  if (width > 0) {
    // A label with a width keeps its box and wraps the text; one with width 0 takes its size from
    // the caption.
    label.SetAutoSize(false);
    label.SetWordWrap(true);
  }
  label.SetCaption(text);
}

void MakePage(TPanel& page) {
  page.SetBevelOuter(TBevelCut::bvNone);
  page.SetAlign(TAlign::alClient);
}

// The wizard's answers before a run: its questions.
class TWizardAnswers : public TPreparationAnswers {
 public:
  explicit TWizardAnswers(const TSetupControl& settings) : settings_(settings) {}
  bool InstallOverNewer(const std::string& installed) override {
    // An answer other than Yes, such as closing the box, counts as a refusal: PrepareRun then
    // returns false and the destination page stays in view.
    return ConfirmDlg(NewerVersionQuestion(settings_, installed)) == mrYes;
  }
  bool MakeMissingDestination(const std::string& dir) override {
    return ConfirmDlg(CreateDirectoryQuestion(dir)) == mrYes;
  }

 private:
  // Held by reference, so the settings must outlive this object; the main window's settings do, as
  // the object lives for one click.
  const TSetupControl& settings_;
};
}  // namespace

std::string NewerVersionQuestion(const TSetupControl& settings, const std::string& installed) {
  return texts::Format(TextId::NewerVersionQuestion,
                       {settings.ProgramName, installed, settings.Version});
}

std::string RestartNeededFinishText(const std::string& program_name) {
  return texts::Format(TextId::RestartNeeded, {program_name});
}

std::string CreateDirectoryQuestion(const std::string& dir) {
  return texts::Format(TextId::CreateDirectoryQuestion, {dir});
}

TfrmSetup::TfrmSetup(TfrmMain& owner) : TForm("TfrmSetup", &owner), main_(owner) {
  SetCaption(texts::Text(TextId::SetupCaption));
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons({.system_menu = false, .minimize = false, .maximize = false});
  SetStayOnTop(true);
  SetPosition(TPosition::poScreenCenter);
  SetClientSize(471, 330);

  Panel1.SetBevelOuter(TBevelCut::bvNone);
  Panel1.SetBounds(0, 0, 471, 41);
  Panel1.SetAlign(TAlign::alBottom);
  btnNext.SetBounds(304, 8, 73, 25);
  btnNext.SetCaption(texts::Text(TextId::Next));
  btnNext.SetDefault(true);
  btnNext.OnClick = [this] { btnNextClick(); };
  btnCancel.SetBounds(385, 8, 73, 25);
  btnCancel.SetCaption(texts::Text(TextId::Cancel));
  // Longer captions grow the buttons to the left: Cancel keeps its right
  // edge, Next (Finish on the last page, as wide as the wider of the two)
  // keeps its gap before Cancel.
  FitButtonToCaption(btnCancel, TGrowToward::kLeft);
  const int next_width = std::max(ButtonWidthFor(btnNext, btnNext.Caption()),
                                  ButtonWidthFor(btnNext, texts::Text(TextId::Finish)));
  // With both captions at their designed widths this gives 385 - 8 - 73 = 304, the place set
  // above. Cancel has to be fitted first, since its left edge is the starting point.
  btnNext.SetBounds(btnCancel.Left() - 8 - next_width, 8, next_width, 25);
  btnCancel.OnClick = [this] { btnCancelClick(); };
  Bevel1.SetShape(TBevelShape::bsBottomLine);
  Bevel1.SetBounds(0, 0, 471, 2);
  Bevel1.SetAlign(TAlign::alBottom);
  Panel2.SetBevelOuter(TBevelCut::bvNone);
  // 287 is what the client height of 330 leaves after the button panel's 41 and the bevel's 2.
  Panel2.SetBounds(0, 0, 137, 287);
  Panel2.SetAlign(TAlign::alLeft);
  Panel3.SetBevelOuter(TBevelCut::bvLowered);
  Panel3.SetBounds(16, 16, 120, 257);
  // Tab walks the page in view first, then Next and Cancel below it, as
  // they are seen: the button panel was made first only to lie under the
  // bevel.
  Panel1.SetTabOrder(5);

  MakePage(pnlStart);
  PlaceLabel(lblWelcome, 16, 16, "", 281, 33);
  PlaceLabel(Label2, 16, 72, texts::Text(TextId::CloseOtherPrograms), 305, 41);
  PlaceLabel(Label3, 16, 144, texts::Text(TextId::ClickNext));

  MakePage(pnlCustom);
  PlaceLabel(Label10, 32, 16,
             texts::Format(TextId::CredentialsPrompt, {owner.SetupControl.FirmName}), 273, 25);
  PlaceLabel(Label8, 32, 106, texts::Text(TextId::Username));
  txtUser.SetBounds(32, 128, 217, 21);
  txtUser.OnChange = [this] { txtUserChange(); };
  PlaceLabel(Label9, 32, 164, texts::Text(TextId::Password));
  txtPass.SetBounds(32, 184, 217, 21);
  txtPass.SetPasswordChar('*');
  txtPass.OnChange = [this] { txtUserChange(); };
  PlaceLabel(Label11, 32, 256, texts::Text(TextId::ClickNext));

  MakePage(pnlPath);
  PlaceLabel(Label5, 16, 16, texts::Text(TextId::SelectDirectory), 313, 33);
  PlaceLabel(Label6, 15, 64, texts::Text(TextId::ChangeDirectory), 313, 33);
  PlaceLabel(Label7, 16, 112, texts::Text(TextId::ClickNext));
  grpPathname.SetBounds(16, 224, 297, 49);
  grpPathname.SetCaption(texts::Text(TextId::DestinationGroup));
  lblDestPath.SetBounds(12, 21, 195, 13);
  lblDestPath.SetDirName(owner.SetupControl.TargetPath);
  Button1.SetBounds(224, 16, 59, 23);
  Button1.SetCaption(texts::Text(TextId::Browse));
  // A longer caption grows the button to the left, over the path's room.
  FitButtonToCaption(Button1, TGrowToward::kLeft);
  // At its designed place the button leaves the path as it is: 12 + 195 = 207, and 224 - 17 = 207.
  // If the button's left edge moves to 200, the path's width becomes 200 - 17 - 12 = 171.
  if (lblDestPath.Left() + lblDestPath.Width() > Button1.Left() - 17)
    lblDestPath.SetBounds(lblDestPath.Left(), lblDestPath.Top(),
                          Button1.Left() - 17 - lblDestPath.Left(), lblDestPath.Height());
  Button1.OnClick = [this] { Button1Click(); };

  MakePage(pnlFinish);
  PlaceLabel(lblFinish, 16, 16, "", 305, 33);
  chkReadme.SetBounds(16, 160, 153, 13);
  chkReadme.SetCaption(texts::Text(TextId::ViewReadme));
  FitCheckBoxToCaption(chkReadme);
  chkRunProgram.SetBounds(16, 192, 161, 13);
  chkRunProgram.SetCaption(texts::Format(TextId::RunProgram, {owner.SetupControl.ProgramName}));
  FitCheckBoxToCaption(chkRunProgram);
  PlaceLabel(Label1, 16, 256, texts::Text(TextId::ClickFinish));

  // The page's callback turns Next on and off with the acceptance, and btnNextClick checks the
  // acceptance again before it leaves the page.
  if (owner.SetupControl.HasLicense)
    License = std::make_unique<TLicensePage>(
        this, LicenseResourceText(), [this](bool accepted) { btnNext.SetEnabled(accepted); });

  Browser.TargetFolder = owner.SetupControl.ProgramName;
  Browser.CaptionText = texts::Text(TextId::SelectDestination);
  Browser.ReadOnly = true;
  Browser.InitialDir = "C:\\Program Files\\";

  SetUpArchiveComponent(
      Comp, [this](std::string& path, TCProcessMode mode) { CompCheckFile(path, mode); },
      [this](int32_t& percent) { CompShowProgress(percent); });
  Shortcut.Options = kShortcutOptions;
  // The wizard has no close box, but Alt+F4 and the task list close it too:
  // that asks the main window's question, as Cancel does.
  OnCloseQuery = [this](bool& can_close) {
    // The close is refused here in each case, so that the wizard stays until the main window has
    // settled whether the program ends.
    can_close = false;
    main_.Close();
  };
}

// Page numbers do not follow the order of the pages: the longest way is 0, 4, 1, 2, 3, and without
// license and credentials it is 0, 2, 3. Page 3 is set by ShowFinishPage, not here.
void TfrmSetup::btnNextClick() {
  switch (main_.Page) {
    case 0:
      pnlStart.Hide();
      if (License) {
        main_.Page = kLicensePageNumber;
        License->Show();
      } else {
        ShowPageAfterLicense();
      }
      break;
    case kLicensePageNumber:
      if (!License->Accepted()) break;
      License->Hide();
      // Has to come before the next page is shown: the credentials page turns Next off again, and
      // the other order would leave it on with both boxes empty.
      btnNext.SetEnabled(true);
      ShowPageAfterLicense();
      break;
    case 1:
      pnlCustom.Hide();
      pnlPath.Show();
      main_.Page = 2;
      break;
    case 2:
      NextOnDestinationPage();
      break;
    case 3:
      Finish();
      break;
    default:
      break;
  }
}

void TfrmSetup::ShowPageAfterLicense() {
  if (main_.SetupControl.Custom) {
    main_.Page = 1;
    pnlCustom.Show();
    txtUser.SetFocus();
    // Stays off until txtUserChange finds text in both boxes; a user name without a password is
    // not enough.
    btnNext.SetEnabled(false);
  } else {
    main_.Page = 2;
    pnlPath.Show();
  }
}

void TfrmSetup::NextOnDestinationPage() {
  const std::string dir = lblDestPath.DirName();
  TWizardAnswers answers(main_.SetupControl);
  try {
    // A missing destination is made now, and recorded, so that a run that
    // is stopped removes it again.
    if (!PrepareRun(ArchiveFiles, main_.SetupControl, dir, Journal, answers)) return;
  } catch (const EDestinationUnusable& e) {
    // PrepareRun raises this before it makes a directory, so there is nothing to undo.
    ShowMessageDlg(e.what(), TMsgDlgType::mtError);
    return;
  } catch (const EDestinationNotMade& e) {
    // Part of the path may exist by now: for C:\A\B, A may have been made and B refused. What was
    // made is removed before the message, and the page stays open for another choice.
    Journal.Undo();
    ShowMessageDlg(e.what(), TMsgDlgType::mtError);
    return;
  }
  // The wizard is out of sight from here until ShowFinishPage shows it again. Hiding the
  // destination panel too keeps it from lying over the finish page then.
  Hide();
  pnlPath.Hide();
  // No does not stop the installation; it only means that replaced files are not kept.
  BackupFiles = ConfirmDlg(texts::Text(TextId::BackupQuestion)) == mrYes;
  InstallFiles();
}

void TfrmSetup::Finish() {
  // InstallDir ends in a backslash, so the name can follow directly, and the quotes keep a path
  // with spaces in one piece.
  if (chkRunProgram.Checked()) StartProgram("\"" + InstallDir + main_.SetupControl.ExeName + "\"");
  // Notepad from the Windows directory, never one found beside the setup program.
  if (chkReadme.Checked())
    StartProgram("\"" + WinDir + "notepad.exe\" " + InstallDir + "readme.txt");
  // Ends the message loop, after which RunSetup returns ExitStatus; a needed restart recorded by
  // InstallFiles is reported that way.
  Application->Terminate();
}

void TfrmSetup::btnCancelClick() {
  main_.Close();
}

void TfrmSetup::txtUserChange() {
  btnNext.SetEnabled(!txtUser.Text().empty() && !txtPass.Text().empty());
}

void TfrmSetup::Button1Click() {
  if (Browser.Execute()) lblDestPath.SetDirName(Browser.Directory);
}

void TfrmSetup::InstallFiles() {
  // The credentials are read once and held for the whole run.
  const std::string user = txtUser.Text();
  const std::string password = txtPass.Text();
  try {
    // Inside the try block, so that a failure here also ends as a stopped run and the destination
    // made by PrepareRun is put back.
    UninstallerDir = PreparedUninstallerDirectory(main_.SetupControl.Scope);
    const InstallationRun run{
        view_, main_.SetupControl, Comp,    Shortcut,     *FileList, LogFile, UninstallerDir,
        user,  password,           Journal, PendingFiles, ""};
    SetupRunLog.Line("Installing into " + lblDestPath.DirName() +
                     (BackupFiles ? ", replaced files kept in Backup." : "."));
    // The leading :: picks the free function; without it the name would mean this method, which
    // takes no arguments. The call also fills InstallDir, which Finish needs.
    const TRunOutcome outcome = ::InstallFiles(run, lblDestPath.DirName(), BackupFiles, InstallDir);
    SetupRunLog.Line(main_.SetupControl.ProgramName + " has been installed.");
    if (outcome.RestartNeeded()) {
      SetupRunLog.Line(kRestartNeededText);
      lblFinish.SetCaption(RestartNeededFinishText(main_.SetupControl.ProgramName));
      // Room for its four lines above the check boxes, at the DPI it is shown at.
      lblFinish.SetBounds(lblFinish.Left(), lblFinish.Top(), lblFinish.Width(),
                          lblFinish.Height() * 4);
      ExitStatus = kExitRestartNeeded;
    }
  } catch (const ESetupCancelled&) {
    // A cancellation is the user's own choice, so it is logged as a plain line and passed on
    // without an exception: no error box appears.
    SetupRunLog.Line("Setup was cancelled.");
    EndStoppedRun(nullptr, kExitCancelled);
  } catch (const std::exception& e) {
    EndStoppedRun(&e, kExitFailed);
  }
}

void TfrmSetup::EndStoppedRun(const std::exception* failure, int exit_status) {
  if (failure) {
    // Logged before the error is shown, so that the line is written even while the message still
    // waits for an answer.
    SetupRunLog.Error(failure->what());
    Application->HandleException(*failure);
  }
  // Returns what could not be put back. The list goes to the log first, and to a message box only
  // when it is not empty.
  const std::vector<std::string> left = RollBackInstallation(view_, Journal, LogFile);
  LogPutBack(SetupRunLog, left);
  view_.HideProgressWindow();
  if (!left.empty()) {
    std::string text = texts::Text(TextId::CouldNotPutBack);
    for (const std::string& l : left) text += "\r\n    " + l;
    // With no owner window, the task-modal flag is what keeps this thread's other windows from
    // being used while the box is open.
    MessageBoxA(nullptr, text.c_str(), Application->Title.c_str(),
                MB_OK | MB_ICONWARNING | MB_TASKMODAL);
  }
  ExitStatus = exit_status;
  // A cancelled run has seen the quit message already.
  if (!Application->Terminated()) Application->Terminate();
}

// The mode is not used. UninstallerDir has to be set before the expansion starts, which
// InstallFiles sees to.
void TfrmSetup::CompCheckFile(std::string& filepath, TCProcessMode) {
  ::CompCheckFile(view_, LogFile, UninstallerDir, main_.SetupControl.Uninstaller, Journal,
                  PendingFiles, filepath);
}

void TfrmSetup::CompShowProgress(int32_t& PercentageDone) {
  ::CompShowProgress(view_, PercentageDone);
}

void TfrmSetup::ShowFinishPage() {
  pnlFinish.Show();
  // The button needs no new size: the constructor made it wide enough for this caption as well as
  // for Next.
  btnNext.SetCaption(texts::Text(TextId::Finish));
  main_.Page = 3;
  Show();
  Repaint();
}
