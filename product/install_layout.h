// Where an installation is recorded in the registry, as the setup program
// writes it and the uninstaller reads it back: the keys, the value names of
// the uninstall entry, and the data written into the ftp protocol's keys.
#pragma once

#include <string>

namespace install_layout {

// The install log, in the installation directory: its line kinds, each a
// prefix and then its text, each line ended by CR LF, in this order: the
// start line, the product's name, a line per file copied, the last
// registry key opened, a line per file made (shortcuts, the program's own
// files), the completion line.
inline constexpr char kInstallLogName[] = "install.log";
inline constexpr char kLogStarted[] = "*** Install started: ";
inline constexpr char kLogAppName[] = "AppName: ";
inline constexpr char kLogCopy[] = "Copy: ";
inline constexpr char kLogRegKey[] = "RegKey: ";
inline constexpr char kLogCreateFile[] = "CreateFile: ";
inline constexpr char kLogCompleted[] = "*** Install Completed: ";
// The setup's work directory in the installation directory, while it runs:
// the new files before they are put in place, copies of those they replace,
// the new log and the run's journal (product/journal/journal_format.h). It is
// gone when a run ends; the next setup or the uninstaller puts back a killed
// run from its journal and removes it.
inline constexpr char kSetupWorkDirName[] = "~Setup.tmp";
// The directory in the installation directory that keeps the files a
// reinstallation replaced, when the user asks for backups.
inline constexpr char kBackupDirName[] = "Backup";

// Below HKEY_LOCAL_MACHINE; the product's name or program name follows.
inline constexpr char kUninstallKeyRoot[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr char kAppPathsKeyRoot[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// Below HKEY_CLASSES_ROOT; written only where they exist.
inline constexpr char kFtpIconKey[] = "ftp\\DefaultIcon";
inline constexpr char kFtpOpenKey[] = "ftp\\shell\\open\\command";

// The shell folders that shortcuts are made in, as link folder names.
inline constexpr char kStartMenuProgramsFolder[] = "Start Menu\\Programs";
inline constexpr char kSendToFolder[] = "SendTo";
inline constexpr char kDesktopFolder[] = "Desktop";

// Values of the uninstall entry.
inline constexpr char kInstallLocationValue[] = "InstallLocation";  // no trailing backslash
inline constexpr char kDisplayVersionValue[] = "DisplayVersion";
inline constexpr char kUninstallStringValue[] = "UninstallString";
inline constexpr char kQuietUninstallStringValue[] = "QuietUninstallString";
// The uninstaller's option for a removal without its question and report.
inline constexpr char kSilentUninstallOption[] = "/S";
// The ftp keys' default values as they were before the product took them
// over, type and data as found; absent when there was none to keep.
inline constexpr char kPreviousFtpIconValue[] = "PreviousFtpIcon";
inline constexpr char kPreviousFtpOpenValue[] = "PreviousFtpCommand";

// The default values written into the ftp keys for the program's full path.
inline std::string FtpIconData(const std::string& program) {
  return program + ",0";
}
// The address is quoted too, so that it reaches the program as one argument
// whatever blanks or quotes it holds.
inline std::string FtpOpenData(const std::string& program) {
  return "\"" + program + "\" \"%1\"";
}
// The open command as earlier versions wrote it, still the product's own.
inline std::string FtpOpenDataUnquoted(const std::string& program) {
  return "\"" + program + "\" %1";
}

}  // namespace install_layout
