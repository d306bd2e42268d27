/*
 * Undoes a stopped setup run, turns the outcome into an uninstall report and looks the
 * installation up again, since undoing may have changed the uninstall entry. Joined then merges
 * that report with the one of the removal itself.
 */
#include "product/uninstall/stopped_setup.h"

#include "base/win_path.h"
#include "platform/path_guard.h"
#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/install_scope.h"
#include "product/journal/stopped_run.h"

namespace {

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

TStoppedSetup PutBackStoppedSetup(const ProductFacts& product, Installation& installation,
                                  const UninstallerPlace& place) {
  TStoppedSetup stopped;
  const auto put_back =
      PutBackStoppedRun(product, installation.directory, place.win_dir, place.self_path);
  // Without a stopped run the defaults stand: entry_left is true, the report is empty and
  // installation is unchanged.
  if (!put_back) return stopped;
  UninstallReport& r = stopped.report;
  r.removed = put_back->put_back;
  r.not_removed = put_back->failed;
  r.left_alone = put_back->refused;
  r.scheduled = put_back->scheduled;
  TRegistry reg(EntryRoot(installation.scope));
  reg.SetAccess(KEY_QUERY_VALUE);
  stopped.entry_left =
      reg.OpenKey(install_layout::kUninstallKeyRoot + product.ProgramName, false).ok();
  if (!stopped.entry_left) return stopped;
  // The entry as it was before the stopped run, which may name another place.
  std::string location;
  // A read that raises leaves location empty; the decision is then left to LocateInstallation,
  // which reads the entries itself.
  try {
    location = reg.ReadString(install_layout::kInstallLocationValue);
  } catch (const ERegistryException&) {
  }
  // This overwrites the caller's object, so that the removal goes by the directory and scope found
  // now.
  installation = LocateInstallation(
      product, JoinPath(CanonicalPath(location), install_layout::kInstallLogName));
  return stopped;
}

UninstallReport Joined(const UninstallReport& put_back, UninstallReport removal) {
  UninstallReport r = put_back;
  Append(r.removed, removal.removed);
  Append(r.not_removed, removal.not_removed);
  Append(r.left_alone, removal.left_alone);
  Append(r.kept_directories, removal.kept_directories);
  Append(r.scheduled, removal.scheduled);
  // Both flags come from the removal alone, as PutBackStoppedSetup does not set them.
  r.kept_for_another_run = removal.kept_for_another_run;
  r.scheduled_at_logon = removal.scheduled_at_logon;
  return r;
}
