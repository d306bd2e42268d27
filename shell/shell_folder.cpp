#include "shell/shell_folder.h"

#include "platform/registry.h"

std::string GetShellFolder(const std::string& name) {
  TRegistry reg(HKEY_CURRENT_USER);
  reg.SetAccess(KEY_READ);  // only read: no rights beyond that are needed
  if (!reg.OpenKey(kShellFoldersKey, false))
    throw ERegistryException(std::string("Folder key \"") + kShellFoldersKey + "\" not found");
  std::string dir = reg.ReadString(name);
  if (dir.empty()) throw ERegistryException("\"" + name + "\" item not found in registry");
  reg.CloseKey();
  return dir;
}
