// The product as its uninstaller is built to know it, and as the replay of
// a stopped setup checks a journal against: only what these facts name is
// ever removed or put back by a program that takes its orders from a file.
#pragma once

#include <string>
#include <vector>

struct ProductFacts {
  std::string name;              // its logs' AppName, its uninstall entry, its shortcuts' names
  std::string exe_name;          // its program in the installation directory, its App Paths key
  std::string uninstaller_name;  // the uninstaller, in the Windows directory
  std::string settings_file;     // the user's settings, kept when the product is reinstalled
  std::string credentials_key;   // below HKEY_CURRENT_USER; empty when there are none
  std::vector<std::string> credential_values;
  std::vector<std::string> shortcut_folders;  // "Start Menu\Programs", "SendTo", "Desktop"
  bool registers_ftp = false;
};
