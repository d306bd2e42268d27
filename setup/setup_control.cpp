#include "setup/setup_control.h"

#include "product/product_facts.h"

// The build for the firm whose FTP credentials the wizard asks for defines
// TARN_SETUP_CUSTOM (a test fixture of Tarnlink's); every other value is the
// description's.
TSetupControl BuildSetupControl() {
  TSetupControl c;
  using namespace product_facts;
  c.ProgramName = kName;
  c.CaptionName = kCaption;
  c.TargetPath = kDefaultDestination;
  c.ExeName = kExeName;
  c.HelpFile = kHelpFile;
  c.Uninstaller = kUninstallerName;
  c.Version = kVersion;
  c.Publisher = kPublisher;
  c.SettingsFile = kSettingsFileName;
  c.MadeFiles.assign(kMadeFiles.begin(), kMadeFiles.end());
  c.FirmName = kFirmName;
  c.CredentialsKey = kCredentialsKey;
#ifdef TARN_SETUP_CUSTOM
  c.Custom = true;
#else
  c.Custom = kAskCredentials;
#endif
  c.ShortcutDesktop = kShortcutDesktop;
  c.ShortcutSendTo = kShortcutSendTo;
  c.ShortcutStartMenu = kShortcutStartMenu;
  c.RegisterExt = kRegisterFtp;
  return c;
}
