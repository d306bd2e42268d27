// Who this run installs the product for, decided once from the product's
// scope, the command line and the account the setup runs as, before any
// window or file: a machine-wide installation (the default, needs
// administrator rights) or one for the current user alone (needs none).
//  - A product built for the machine installs for the machine; one built for
//    one user for the user; one built for either for the machine unless
//    /CURRENTUSER asks otherwise. The wizard asks nothing more: a user who
//    cannot raise the setup to administrator is offered the per-user
//    installation instead (setup/setup_main.cpp).
//  - A machine-wide installation makes its Start menu and desktop shortcuts
//    for all users when /ALLUSERS asks for it or when no user runs it (the
//    local system account, as deployment services run setups), and leaves
//    SendTo, which has no folder for all users, to an installing user: the
//    local system account's own would be seen by no one.
#pragma once

#include <optional>
#include <string>

#include "product/product_identity.h"
#include "setup/command_line.h"
#include "setup/setup_control.h"

struct TScopeChoice {
  ProductScope scope = ProductScope::kMachine;  // kMachine or kUser
  bool common_shortcuts = false;
  bool send_to_allowed = true;
};

// Raises EInvalidCommandLine for switches the product's scope does not
// allow, or both together.
TScopeChoice ChooseScope(const TSetupControl& settings, const TSetupOptions& options,
                         bool running_as_system);

// The settings of a run of that choice: its scope, its shortcut folders and,
// for one user, the default destination %LOCALAPPDATA%\Programs\<Name>.
void ApplyScopeChoice(TSetupControl& settings, const TScopeChoice& choice);

// The directory the run puts the uninstaller into (product/install_scope.h),
// with one trailing backslash, made when it is the user's own and missing.
std::string PreparedUninstallerDirectory(ProductScope scope);

// The choice of this run, made by the program's entry before anything else;
// nothing before then (BuildSetupControl then leaves the product's scope as
// built, where kEither counts as the machine's).
extern std::optional<TScopeChoice> SetupScope;

// True when the run must start itself again with administrator rights first
// (platform/elevation.h).
inline bool NeedsElevation(const TScopeChoice& choice, bool elevated) {
  return choice.scope == ProductScope::kMachine && !elevated;
}

// What the setup says when the rights are not given or the start fails.
inline constexpr char kSetupElevationDeclined[] =
    "Setup needs administrator rights to install for every user of the computer, and they "
    "were not given.";
inline constexpr char kSetupElevationFailed[] =
    "Setup could not start itself with administrator rights";
