#include "setup/setup_control.h"

#include "product/product_facts.h"

// The build for the firm whose FTP credentials the wizard asks for defines
// TARN_SETUP_CUSTOM; every other value is the same.
TSetupControl BuildSetupControl() {
  TSetupControl c;
  using namespace product_facts;
  c.ProgramName = kName;
  c.CaptionName = std::string(kName) + " " + kVersion;
  c.TargetPath = std::string("C:\\Program Files\\") + kName;
  c.ExeName = kExeName;
  c.HelpFile = "Tarnlink.hlp";
  c.Uninstaller = kUninstallerName;
  c.Version = kVersion;
  c.Publisher = kPublisher;
#ifdef TARN_SETUP_CUSTOM
  c.Custom = true;
#else
  c.Custom = false;
#endif
  c.ShortcutDesktop = true;
  c.ShortcutSendTo = true;
  c.ShortcutStartMenu = true;
  c.RegisterExt = true;
  return c;
}
