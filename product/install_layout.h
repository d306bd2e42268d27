// Where an installation is recorded, as the setup program writes it and the
// uninstaller reads it back: the install log's layout, the setup's work and
// backup directories, the registry keys, the value names of the uninstall
// entry, and the data written into the ftp protocol's keys.
#pragma once

#include <string>

namespace install_layout {

// The install log, in the installation directory: the record from which the
// product's uninstaller learns what the installation put on the machine.
// Text as held in memory (no header, no byte-order mark); each line is a
// prefix and its text, ended by CR LF; nothing else is ever written to it.
// The lines, in this order:
//   kLogStarted      one, with the local date and time
//   kLogAppName      one, the product's name
//   kLogCopy         one per file expanded into the installation directory
//                    (not the uninstaller, which goes to the Windows
//                    directory), then those an earlier log there named
//   kLogRegKey       one, the last registry key the run tried to open,
//                    relative to its root
//   kLogCreateFile   one per shortcut made, then one per file the product
//                    makes itself, then those an earlier log there named
//   kLogCompleted    one, with the local date and time
// A log with any other line, or without its first two, is damaged.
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
// A file in use that a run replaces when Windows next starts: the new file
// waits beside it under its name and this ending (as long as "\Backup", so
// that a destination short enough for the backups is for these too); the
// uninstaller removes it, and its schedule, with the installation.
inline constexpr char kPendingReplacementSuffix[] = ".~Setup";
inline std::string PendingReplacementPath(const std::string& target) {
  return target + kPendingReplacementSuffix;
}
// The directory in the installation directory that keeps the files a
// reinstallation replaced, when the user asks for backups.
inline constexpr char kBackupDirName[] = "Backup";

// Below HKEY_LOCAL_MACHINE (HKEY_CURRENT_USER for a per-user installation);
// the product's name or program name follows.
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
// Those of all users, for a machine-wide installation that no one user makes
// (shell/shell_folder.h finds them under HKEY_LOCAL_MACHINE). SendTo has none.
inline constexpr char kCommonStartMenuProgramsFolder[] = "Common Start Menu\\Programs";
inline constexpr char kCommonDesktopFolder[] = "Common Desktop";

// A per-user installation's places, below the user's local application
// data folder (its shell folder name): the default destination's parent, the
// user's own programs folder, and beside the products the uninstaller, as
// the Windows directory holds it for a machine-wide one.
inline constexpr char kLocalAppDataFolder[] = "Local AppData";
inline constexpr char kUserProgramsDir[] = "Programs";
inline constexpr char kUserUninstallerDir[] = "Programs\\Common";
// Below HKEY_CURRENT_USER: the value (the product's name and the suffix)
// that removes a per-user uninstaller at the user's next logon, after its
// removal; a new per-user installation takes it away again.
inline constexpr char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr char kRunOnceUninstallerSuffix[] = " Uninstall";
// Below HKEY_CURRENT_USER: the user's own classes, where a per-user
// installation writes the ftp protocol's keys.
inline constexpr char kUserClassesKey[] = "Software\\Classes\\";

// The values of the product's credentials key (below HKEY_CURRENT_USER): the
// user name as typed, and the password protected for the user.
inline constexpr char kCredentialsUserValue[] = "User";
inline constexpr char kCredentialsPasswordValue[] = "Pass";

// Values of the uninstall entry.
inline constexpr char kInstallLocationValue[] = "InstallLocation";  // no trailing backslash
inline constexpr char kDisplayVersionValue[] = "DisplayVersion";
inline constexpr char kUninstallStringValue[] = "UninstallString";
inline constexpr char kQuietUninstallStringValue[] = "QuietUninstallString";
// Our own: who the installation is for, kScopeMachine or kScopeUser. The
// entry's root says it too; the uninstaller goes by the root and checks the
// value against it.
inline constexpr char kInstallScopeValue[] = "InstallScope";
inline constexpr char kScopeMachine[] = "machine";
inline constexpr char kScopeUser[] = "user";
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
