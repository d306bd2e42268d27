// The configuration values that the installation run, the registration and
// the install log read: the wizard fills them from its configuration
// component, so that these units depend on the values alone.
#pragma once

#include <string>

struct InstallSettings {
  std::string ProgramName;   // names the uninstall entry, the shortcuts, the log's AppName line
  std::string ExeName;       // the product's program inside the destination
  bool Custom = false;       // store the FTP credentials
  bool RegisterExt = false;  // point the ftp protocol's icon and open command at the program
  bool ShortcutStartMenu = false;
  bool ShortcutSendTo = false;
  bool ShortcutDesktop = false;
};
