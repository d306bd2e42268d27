/*
 * Turns an installation's scope into the registry roots, key prefixes and directories that belong
 * to it. A scope other than kUser takes the machine-wide branch. Only ScopeFromText goes the other
 * way, from stored text to scope.
 */
#include "product/install_scope.h"

#include "base/win_path.h"
#include "platform/files.h"
#include "shell/shell_folder.h"

HKEY EntryRoot(ProductScope scope) {
  return scope == ProductScope::kUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

std::string EntryRootName(ProductScope scope) {
  return scope == ProductScope::kUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

TClassesPlace ClassesPlace(ProductScope scope) {
  // The prefix ends in a backslash, so a key is simply appended: "Software\Classes\" and
  // "ftp\DefaultIcon". Below HKEY_CLASSES_ROOT nothing comes between, hence the empty prefix.
  if (scope == ProductScope::kUser)
    return {HKEY_CURRENT_USER, install_layout::kUserClassesKey,
            std::string("HKEY_CURRENT_USER\\") + install_layout::kUserClassesKey};
  return {HKEY_CLASSES_ROOT, "", "HKEY_CLASSES_ROOT\\"};
}

const char* ScopeText(ProductScope scope) {
  return scope == ProductScope::kUser ? install_layout::kScopeUser : install_layout::kScopeMachine;
}

std::optional<ProductScope> ScopeFromText(const std::string& text) {
  // The match is exact, case included: "Machine" gives nothing.
  if (text == install_layout::kScopeMachine) return ProductScope::kMachine;
  if (text == install_layout::kScopeUser) return ProductScope::kUser;
  return std::nullopt;
}

std::string UserProgramsDirectory() {
  return JoinPath(GetShellFolder(install_layout::kLocalAppDataFolder),
                  install_layout::kUserProgramsDir);
}

std::string UninstallerDirectory(ProductScope scope) {
  if (scope != ProductScope::kUser) return WindowsDirectoryWithBackslash();
  return WithTrailingBackslash(JoinPath(GetShellFolder(install_layout::kLocalAppDataFolder),
                                        install_layout::kUserUninstallerDir));
}
