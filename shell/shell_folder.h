// Finds a shell folder of the current user (Desktop, SendTo, Start Menu, ...)
// in the registry, where the shell keeps each folder's real directory.
#pragma once

#include <string>

// The key below HKEY_CURRENT_USER, as the not-found message names it; the
// folders of all users ("Common Desktop", "Common Start Menu", ...) are in
// the same key below HKEY_LOCAL_MACHINE.
inline constexpr char kShellFoldersKey[] =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

inline bool IsCommonShellFolder(const std::string& name) {
  return name.rfind("Common ", 0) == 0;
}

// The directory (normally without a trailing backslash) of the named folder.
// Raises ERegistryException "Folder key "<key>" not found" when the key is
// missing and ""<name>" item not found in registry" when the value is missing
// or empty; a value that is not a string raises the accessor's type error.
std::string GetShellFolder(const std::string& name);

// The shell layer's own messages; those every program shares are in base/messages.h.
namespace msg {
inline std::string FolderKeyNotFound(const std::string& key) {
  return "Folder key \"" + key + "\" not found";
}
inline std::string ShellFolderNotFound(const std::string& name) {
  return "\"" + name + "\" item not found in registry";
}
}  // namespace msg
