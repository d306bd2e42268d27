/*
 * Builds the browse form and wires its events. A change in the list rebuilds the path edit, a
 * click on the drive box notes the drive to fall back to, and a change of drive is tested before
 * the list follows. OK copies the edit into the result that the caller reads once the modal loop
 * has ended.
 */
#include "controls/browse_form.h"

#include "base/win_path.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text_fit.h"
#include "texts/texts.h"

using texts::TextId;

TfrmBrowse* frmBrowse = nullptr;
char LastDrive = '\0';

TfrmBrowse::TfrmBrowse() : TForm("TfrmBrowse") {
  SetCaption(texts::Text(TextId::BrowseCaption));
  SetBorderStyle(TBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetClientSize(271, 268);
  TFont form_font;
  form_font.height = 10;
  SetFont(form_font);

  TFont label_font;
  label_font.height = 11;
  label_font.color = clBlack;
  lblText.SetBounds(20, 10, 0, 0);
  Label1.SetBounds(20, 33, 25, 13);
  Label1.SetAutoSize(false);
  Label1.SetFont(label_font);
  Label1.SetCaption(texts::Text(TextId::PathLabel));
  FitLabelToCaption(Label1);
  txtPath.SetBounds(20, 52, 238, 21);
  Label2.SetBounds(20, 84, 53, 13);
  Label2.SetAutoSize(false);
  Label2.SetFont(label_font);
  Label2.SetCaption(texts::Text(TextId::DirectoriesLabel));
  FitLabelToCaption(Label2);
  DirectoryBox.SetBounds(20, 102, 147, 108);
  DirectoryBox.SetItemHeight(16);
  DirectoryBox.OnChange = [this] { FormCreate(); };
  Label3.SetBounds(20, 218, 33, 13);
  Label3.SetAutoSize(false);
  Label3.SetFont(label_font);
  Label3.SetCaption(texts::Text(TextId::DrivesLabel));
  FitLabelToCaption(Label3);
  DriveBox.SetBounds(20, 236, 147, 19);
  DriveBox.OnClick = [this] { DriveBoxClick(); };
  DriveBox.OnChange = [this] { DriveBoxChange(); };
  btnOK.SetBounds(182, 102, 72, 22);
  btnOK.SetCaption(texts::Text(TextId::BrowseOk));
  FitButtonToCaption(btnOK);
  btnOK.SetModalResult(mrOk);
  btnOK.OnClick = [this] { btnOKClick(); };
  btnCancel.SetBounds(182, 132, 72, 21);
  btnCancel.SetCaption(texts::Text(TextId::BrowseCancel));
  FitButtonToCaption(btnCancel);
  btnCancel.SetModalResult(mrCancel);

  OnCreate = [this] { FormCreate(); };
  DoCreate();
}

std::string TfrmBrowse::AddBackslash(const std::string& path) {
  return WithTrailingBackslash(path);
}

// Tests the root directory, so 'D' becomes "D:\"; the backslash matters, as "D:" alone means the
// current directory on that drive.
bool TfrmBrowse::DriveAccessible(char letter) {
  return DirectoryExists(std::string{letter, ':', '\\'});
}

// With the list at C:\Data and the target folder Tarnlink, the edit reads C:\Data\Tarnlink. Each
// call replaces whatever was typed into the edit.
void TfrmBrowse::FormCreate() {
  if (FTargetFolder.empty())
    txtPath.SetText(DirectoryBox.Directory());
  else
    txtPath.SetText(AddBackslash(DirectoryBox.Directory()) + FTargetFolder);
}

// Takes the edit's text, not the list's directory, so a typed path counts. Nothing else writes
// FResultPath, which therefore stays empty after Cancel.
void TfrmBrowse::btnOKClick() {
  FResultPath = txtPath.Text();
}

void TfrmBrowse::DriveBoxClick() {
  LastDrive = DriveBox.Drive();
}

void TfrmBrowse::DriveBoxChange() {
  const char drive = DriveBox.Drive();
  // The letter is read once, so each Retry tests the same drive. Any other answer puts LastDrive
  // back in the box and returns before the list is touched.
  while (!DriveAccessible(drive)) {
    if (RetryErrorDlg(texts::Format(TextId::UnableToAccess, {std::string{drive, ':', '\\'}})) !=
        mrRetry) {
      DriveBox.SetDrive(LastDrive);
      return;
    }
  }
  DirectoryBox.SetDrive(drive);
}
