#include "shell/shortcut.h"

#include "base/win_path.h"
#include "platform/files.h"
#include "shell/shell_folder.h"
#include "shell/shell_link.h"

namespace {

// The directory that a LinkFolder value names, with one trailing backslash:
// the folder name is the text before the first backslash, the rest a path
// below that folder.
std::string LinkDirectory(const std::string& link_folder) {
  const size_t slash = link_folder.find('\\');
  if (slash == std::string::npos) return WithTrailingBackslash(GetShellFolder(link_folder));
  return WithTrailingBackslash(
      JoinPath(GetShellFolder(link_folder.substr(0, slash)), link_folder.substr(slash + 1)));
}

}  // namespace

std::string ShortcutFolderDirectory(const std::string& link_folder) {
  return GetShellFolder(link_folder.substr(0, link_folder.find('\\')));
}

std::string ShortcutFilePath(const std::string& link_folder, const std::string& description) {
  return LinkDirectory(link_folder) + description + ".lnk";
}

std::string TShortcut::CreateLink() const {
  const std::string dir = LinkDirectory(LinkFolder);
  TLinkData data;
  data.Path = FileName;
  data.Desc = Description;
  data.Options = Options;
  data.WorkDir = ExtractFilePath(FileName);
  ForceDirectories(dir);  // a directory that cannot be made shows up as a failed save
  const std::string link_file = dir + Description + ".lnk";
  WriteShellLink(link_file, data);  // a failed save is not reported
  return link_file;
}
