#include "controls/browse_dlg.h"

#include <windows.h>

#include <memory>

#include "base/win_path.h"
#include "controls/browse_form.h"
#include "platform/files.h"

namespace {
// The directory of the program's own executable, with its trailing backslash.
std::string ProgramDirectory() {
  return ExtractFilePath(ProgramFilePath());
}

// Clears the form variable when Execute leaves, also on an exception.
struct CurrentForm {
  explicit CurrentForm(TfrmBrowse* form) { frmBrowse = form; }
  ~CurrentForm() { frmBrowse = nullptr; }
};
}  // namespace

bool TTarnBrowseDir::Execute() {
  auto form = std::make_unique<TfrmBrowse>();
  CurrentForm current(form.get());
  form->lblText.SetCaption(CaptionText);
  form->SetTargetFolder(TargetFolder);
  if (DirectoryExists(InitialDir))
    form->DirectoryBox.SetDirectory(InitialDir);
  else
    form->DirectoryBox.SetDirectory(ProgramDirectory());
  // When the list was already there it raised no change event: refresh anyway,
  // so that the edit carries the target folder from the start.
  form->FormCreate();
  // The drive box starts on the process's drive: show the list's drive, so
  // that going back to the previous drive never moves the list.
  form->DriveBox.SetDrive(form->DirectoryBox.Drive());
  if (ReadOnly) form->txtPath.SetReadOnly(true);
  const TModalResult result = form->ShowModal();
  Directory = form->ResultPath();
  return result == mrOk;
}
