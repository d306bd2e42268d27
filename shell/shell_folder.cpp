/*
 * Reads one folder's directory from the registry, in the hive that the name's prefix selects.
 */
#include "shell/shell_folder.h"

#include "platform/registry.h"

std::string GetShellFolder(const std::string& name) {
  TRegistry reg(IsCommonShellFolder(name) ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
  reg.SetAccess(KEY_READ);  // only read: no rights beyond that are needed
  if (!reg.OpenKey(kShellFoldersKey, false))
    throw ERegistryException(msg::FolderKeyNotFound(kShellFoldersKey));
  std::string dir = reg.ReadString(name);
  // A missing value and an empty one get the same message.
  if (dir.empty()) throw ERegistryException(msg::ShellFolderNotFound(name));
  reg.CloseKey();
  return dir;
}
