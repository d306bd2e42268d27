#include "shell/shortcut.h"

#include <windows.h>

#include "shell/shell_folder.h"
#include "shell/shell_link.h"

namespace {

// Everything up to and including the last backslash or colon.
std::string ExtractFilePath(const std::string& path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool DirectoryExists(const std::string& dir) {
  const DWORD attributes = GetFileAttributesA(dir.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDriveRoot(const std::string& dir) {
  return dir.empty() || (dir.size() == 2 && dir[1] == ':');
}

// Creates the directory and its missing parents, outermost first. Failures
// are left to show up when the link is saved into it.
void ForceDirectories(std::string dir) {
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  if (IsDriveRoot(dir) || DirectoryExists(dir)) return;
  const size_t cut = dir.find_last_of('\\');
  if (cut != std::string::npos) ForceDirectories(dir.substr(0, cut));
  CreateDirectoryA(dir.c_str(), nullptr);
}

// The directory that a LinkFolder value names, with one trailing backslash:
// the folder name is the text before the first backslash, the rest a path
// below that folder.
std::string LinkDirectory(const std::string& link_folder) {
  const size_t slash = link_folder.find('\\');
  if (slash == std::string::npos) return GetShellFolder(link_folder) + "\\";
  return GetShellFolder(link_folder.substr(0, slash)) + "\\" + link_folder.substr(slash + 1) + "\\";
}

}  // namespace

std::string TShortcut::CreateLink() const {
  const std::string dir = LinkDirectory(LinkFolder);
  TLinkData data;
  data.Path = FileName;
  data.Desc = Description;
  data.Options = Options;
  data.WorkDir = ExtractFilePath(FileName);
  ForceDirectories(dir);
  const std::string link_file = dir + Description + ".lnk";
  WriteShellLink(link_file, data);  // a failed save is not reported
  return link_file;
}
