#include "setup/setup_control.h"

// The build for the firm whose FTP credentials the wizard asks for defines
// TARN_SETUP_CUSTOM; every other value is the same.
TSetupControl BuildSetupControl() {
  TSetupControl c;
  c.ProgramName = "Tarnlink";
  c.CaptionName = "Tarnlink 2.51";
  c.TargetPath = "C:\\Program Files\\Tarnlink";
  c.ExeName = "Tarnlink.exe";
  c.HelpFile = "Tarnlink.hlp";
  c.Uninstaller = "untarn.exe";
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
