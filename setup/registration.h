// Makes the installed product known to the system: the uninstall entry, the
// application path, the ftp protocol's icon and open command, the stored FTP
// credentials and the shortcuts, each step logged into the open install log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/text_file.h"
#include "setup/file_placer.h"
#include "setup/install_journal.h"
#include "setup/setup_control.h"
#include "shell/shortcut.h"

// The options the shortcut component is set up with.
inline constexpr TLinkDataOptions kShortcutOptions{ldoUseDesc, ldoUseIcon, ldoUseWorkDir};

// The password cannot be protected for the current user.
class EProtectPasswordError : public Exception {
 public:
  explicit EProtectPasswordError(unsigned long error_code);
};

namespace msg {
inline constexpr const char* kCannotProtectPassword =
    "Could not protect the password for the current user";
}

// Writes the registry entries and then the "RegKey: " line naming the last key
// it tried to open. install_dir and win_dir (where the uninstaller is put)
// end in a backslash. The uninstall entry and the application path go below
// the root of the settings' scope, and the ftp keys into the user's own
// classes for a per-user installation (product/install_scope.h); the entry
// records the scope. A key under
// HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER that cannot be opened or created
// raises ERegistryException "Failed to set data for '<value>'" at its first
// value, and nothing after it is written; the two ftp keys are only written
// where they exist and can be written, silently skipped otherwise. With
// Custom, "User" is stored as typed and "Pass" protected for the current user
// (DPAPI, REG_BINARY), never in the clear.
// Besides its name and command line, the uninstall entry carries what the
// system's list of installed programs shows: the icon (the program), the
// location, the size (installed_bytes, in KiB) and that the product can
// neither be modified nor repaired, only removed. It also keeps the ftp
// protocol's values as they were before the product took them over, so that
// the uninstaller can put them back; a reinstallation keeps what the first
// installation kept.
// After the application path come the product's file associations and the
// packager's own registry values (setup/packager_registry.h).
// Every key made and value written is recorded in the journal.
void CreateRegistryEntries(const TSetupControl& settings, const std::string& install_dir,
                           const std::string& win_dir, const std::string& user,
                           const std::string& password, int64_t installed_bytes, TTextFile& log,
                           TInstallJournal& journal);

// Makes the product's shortcuts in the Start menu's Programs folder, SendTo
// and on the desktop (the folders of all users for the Start menu and the
// desktop when the settings ask for common shortcuts), each when its setting
// asks for it, in that order, and
// logs a "CreateFile: " line for each. The shortcut component keeps its
// Options; its Description, FileName and LinkFolder are set here. Each link
// file is made way for by the placer, which records it in its journal.
// Returns the paths of the link files made, in order.
std::vector<std::string> CreateShortcuts(const TSetupControl& settings,
                                         const std::string& install_dir, TShortcut& shortcut,
                                         TTextFile& log, TFilePlacer& placer);
