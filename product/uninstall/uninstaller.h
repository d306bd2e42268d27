// The uninstaller's work: removes what an installation recorded, and reports
// what it removed and what it could not. It runs with the rights to change
// the whole machine and takes its orders from a file that others may have
// edited, so the log alone decides nothing:
//  - what may be removed is fixed by the product's facts (its name, program,
//    keys and shortcut names) and by the installation's uninstall entry,
//    whose InstallLocation is the installation directory; the log only says
//    which of those things were made and which files were copied;
//  - a file is removed only when it lies inside the installation directory
//    and is reached without passing through a link (see platform/path_guard.h);
//  - a shortcut only when it is one of the product's own (its name in one of
//    the shell folders the setup writes into for the installation's scope)
//    and a shell link to the product's program;
//  - registry values only under the root of the installation's scope: a
//    per-user installation's entry, which its user may edit, never leads to
//    the machine's keys;
//  - registry values only where they still hold what the setup wrote for this
//    installation; the ftp protocol's earlier values are put back, and so
//    are the values that the product's file associations and the packager's
//    own registry values replaced;
//  - every removal is checked afterwards, and what stays is reported with the
//    system's reason; then the log, the uninstall entry and the uninstaller
//    stay, so that a later run can finish.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "product/install_record.h"
#include "product/product_identity.h"

// The installation to be removed, as its uninstall entry names it.
struct Installation {
  std::string directory;  // canonical, without a trailing backslash
  std::string log_path;   // directory + "\install.log"
  // Whose it is: the root its entry is under (product/install_scope.h).
  ProductScope scope = ProductScope::kMachine;
};

// The product is not (or no longer) in the list of installed programs, or
// its entry does not say where it is installed.
TARN_EXCEPTION_CLASS(ENotInstalled, Exception);

// Finds the product's uninstall entry, the current user's first, then the
// machine's, and checks that log_path is the log of the installation one of
// them names. Raises ENotInstalled, or EDamagedInstallLog for a log that lies
// elsewhere, an installation directory that is a link, or an entry whose
// recorded scope is not the one of its root.
Installation LocateInstallation(const ProductFacts& product, const std::string& log_path);
// Raises EDamagedInstallLog when the log is another product's.
void CheckRecordIsOf(const ProductFacts& product, const InstallRecord& record);
// True when a reinstallation kept the user's settings file: the log names it
// as a file the product makes but does not copy it, and it is there.
bool KeptSettingsFile(const ProductFacts& product, const Installation& installation,
                      const InstallRecord& record);

struct UninstallReport {
  std::vector<std::string> removed;
  std::vector<std::string> not_removed;       // each with its reason
  std::vector<std::string> left_alone;        // named by the log but not the product's, with why
  std::vector<std::string> kept_directories;  // still holding what the setup did not put there
  std::vector<std::string> scheduled;         // removed when Windows next starts
  bool scheduled_at_logon = false;            // ... or, for one user, at the next logon
  // Files stayed: the log, the uninstall entry and the uninstaller were kept.
  bool kept_for_another_run = false;
  bool Complete() const { return not_removed.empty(); }
};

struct UninstallerPlace {
  std::string self_path;  // the running uninstaller
  // Where the setup put it: the Windows directory, or the user's own for a
  // per-user installation (product/install_scope.h); no trailing backslash.
  std::string win_dir;
};

// Told after each line of the log is done: how many of how many.
using TUninstallProgress = std::function<void(size_t done, size_t total)>;

UninstallReport Uninstall(const ProductFacts& product, const Installation& installation,
                          const InstallRecord& record, const UninstallerPlace& place,
                          const TUninstallProgress& progress = nullptr);

// The closing message: what was removed and what was not.
std::string FormatReport(const std::string& app_name, const UninstallReport& report);
