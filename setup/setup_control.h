// TSetupControl: everything that names the product and shapes its
// installation, as values fixed when the program is built. Nothing is read
// from a file, the command line or the environment.
#pragma once

#include <string>

struct TSetupControl {
  std::string ProgramName;  // captions, texts, uninstall entry, shortcut names, the log
  std::string CaptionName;  // the large caption on the main window
  std::string TargetPath;   // the default destination directory
  std::string ExeName;      // the product's program inside the destination
  std::string HelpFile;     // the product's help file (not read by any step)
  std::string Uninstaller;  // the product's uninstaller (the steps use "untarn.exe")
  std::string Version;      // in the uninstall entry, and for the version guard
  std::string Publisher;    // in the uninstall entry
  bool Custom = false;      // ask for the firm's FTP credentials and store them
  bool ShortcutDesktop = false;
  bool ShortcutSendTo = false;
  bool ShortcutStartMenu = false;
  bool RegisterExt = false;  // point the ftp protocol at the product
};

// The values of this build.
TSetupControl BuildSetupControl();
