/*
 * Settles for whom the product is installed and carries that decision into the run's settings.
 * ChooseScope only computes or raises; ApplyScopeChoice then overwrites the settings with its
 * result, so the choice must be made from the settings as built.
 */
#include "setup/install_scope_choice.h"

#include "base/win_path.h"
#include "platform/files.h"
#include "product/install_scope.h"

namespace {

constexpr char kBothScopes[] =
    "/ALLUSERS and /CURRENTUSER cannot go together: an installation is either for every user "
    "or for you alone.";
constexpr char kMachineOnly[] = " is installed for every user of the computer only: ";
constexpr char kUserOnly[] = " is installed for each user on their own only: ";
constexpr char kCannotBeUsed[] = " cannot be used.";
}  // namespace

std::optional<TScopeChoice> SetupScope;

TScopeChoice ChooseScope(const TSetupControl& settings, const TSetupOptions& options,
                         bool running_as_system) {
  // Tested first, so both switches together give this message even for a product limited to one
  // scope.
  if (options.all_users && options.current_user) throw EInvalidCommandLine(kBothScopes);
  if (settings.Scope == ProductScope::kMachine && options.current_user)
    throw EInvalidCommandLine(settings.ProgramName + kMachineOnly + "/CURRENTUSER" + kCannotBeUsed);
  if (settings.Scope == ProductScope::kUser && options.all_users)
    throw EInvalidCommandLine(settings.ProgramName + kUserOnly + "/ALLUSERS" + kCannotBeUsed);
  TScopeChoice choice;
  // The refusals above leave /CURRENTUSER only with kUser or kEither. kEither gives kUser with
  // that switch and kMachine without it.
  choice.scope = settings.Scope == ProductScope::kUser || options.current_user
                     ? ProductScope::kUser
                     : ProductScope::kMachine;
  const bool machine = choice.scope == ProductScope::kMachine;
  choice.common_shortcuts = machine && (options.all_users || running_as_system);
  // Under the system account a kUser choice still allows SendTo; only a machine-wide one drops it.
  choice.send_to_allowed = !(machine && running_as_system);
  return choice;
}

void ApplyScopeChoice(TSetupControl& settings, const TScopeChoice& choice) {
  settings.Scope = choice.scope;
  settings.CommonShortcuts = choice.common_shortcuts;
  // The choice can only switch SendTo off, never on against the setting.
  settings.ShortcutSendTo = settings.ShortcutSendTo && choice.send_to_allowed;
  // A machine-wide run keeps the TargetPath it already has.
  if (choice.scope == ProductScope::kUser)
    settings.TargetPath = JoinPath(UserProgramsDirectory(), settings.ProgramName);
}

std::string PreparedUninstallerDirectory(ProductScope scope) {
  const std::string dir = UninstallerDirectory(scope);
  // One that cannot be made shows up as the uninstaller failing to be placed.
  if (scope == ProductScope::kUser) ForceDirectories(dir);
  return dir;
}
