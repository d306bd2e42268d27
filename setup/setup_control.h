// TSetupControl: everything that names the product and shapes its
// installation, as values fixed when the program is built (from the
// product's description, through product/product_facts.h). Nothing is read
// from a file, the command line or the environment.
#pragma once

#include <string>
#include <vector>

struct TSetupControl {
  std::string ProgramName;             // captions, texts, uninstall entry, shortcut names, the log
  std::string CaptionName;             // the large caption on the main window
  std::string TargetPath;              // the default destination directory
  std::string ExeName;                 // the product's program inside the destination
  std::string HelpFile;                // the product's help file (not read by any step)
  std::string Uninstaller;             // the product's uninstaller, sent to the Windows directory
  std::string Version;                 // in the uninstall entry, and for the version guard
  std::string Publisher;               // in the uninstall entry
  std::string SettingsFile;            // kept as it is by a reinstallation; empty: none
  std::vector<std::string> MadeFiles;  // made by the program itself, logged for the uninstaller
  std::string FirmName;                // named on the credentials page
  std::string CredentialsKey;          // below HKEY_CURRENT_USER
  bool Custom = false;                 // ask for the firm's FTP credentials and store them
  bool ShortcutDesktop = false;
  bool ShortcutSendTo = false;
  bool ShortcutStartMenu = false;
  bool RegisterExt = false;  // point the ftp protocol at the product
};

// The values of this build.
TSetupControl BuildSetupControl();
