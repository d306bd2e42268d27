// TTarnBrowseDir: the directory browse dialog as a component. Execute shows
// TfrmBrowse modally and frees it; the directory the user confirmed, with
// TargetFolder appended when it is set, is then in Directory.
#pragma once

#include <string>

class TTarnBrowseDir {
 public:
  std::string TargetFolder;
  std::string Directory;  // result of the last Execute: the confirmed path, or empty
  std::string CaptionText;
  bool ReadOnly = false;
  std::string InitialDir;

  // True when the user confirmed with OK.
  bool Execute();
};
