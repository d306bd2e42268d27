// TfrmBrowse: the modal form of the directory browse dialog. A path edit above
// a directory list and a drive box; the edit follows the list, with the
// target folder appended. A drive that cannot be read is reported and either
// retried or undone.
#pragma once

#include <string>

#include "platform/file_ctrls.h"
#include "platform/forms.h"
#include "platform/std_ctrls.h"

class TfrmBrowse : public TForm {
 public:
  TfrmBrowse();

  TLabel lblText{this};
  TLabel Label1{this};
  TEdit txtPath{this};
  TLabel Label2{this};
  TDirectoryListBox DirectoryBox{this};
  TLabel Label3{this};
  TDriveComboBox DriveBox{this};
  TButton btnOK{this};
  TButton btnCancel{this};

  // Refreshes the path edit from the list (also the list's change event).
  void FormCreate();
  void btnOKClick();
  void DriveBoxClick();
  void DriveBoxChange();

  const std::string& ResultPath() const { return FResultPath; }
  void SetTargetFolder(const std::string& folder) { FTargetFolder = folder; }

 private:
  static bool DriveAccessible(char letter);
  static std::string AddBackslash(const std::string& path);

  std::string FResultPath;
  std::string FTargetFolder;
};

// The form of the Execute that is running, or null.
extern TfrmBrowse* frmBrowse;
// The drive the drive box showed before the user's latest pick; kept between calls.
extern char LastDrive;
