/*
 * Writes the associations and the packager's values through two journaled registries open side by
 * side: entry stays on the uninstall key and takes the kept values, while reg moves from key to
 * key writing the new ones. For each value that is kept, KeepEarlier runs before the write that
 * replaces it.
 */
#include "setup/packager_registry.h"

#include <shlobj.h>

#include <optional>
#include <vector>

#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/install_scope.h"
#include "product/packager_keys.h"

namespace {

using namespace packager_values;

// Takes off one backslash at most: "C:\App\" becomes "C:\App", and an empty string stays empty.
std::string WithoutTrailingBackslash(const std::string& dir) {
  return !dir.empty() && dir.back() == '\\' ? dir.substr(0, dir.size() - 1) : dir;
}

std::optional<TRegistryValue> CurrentValue(HKEY root, const std::string& key,
                                           const std::string& name) {
  TRegistry reg(root);
  reg.SetAccess(KEY_QUERY_VALUE);
  if (!reg.OpenKey(key, false)) return std::nullopt;
  return reg.ReadValue(name);
}

// Keeps in the open uninstall entry, as kept_name, what root\key holds in
// name now, unless that is already one of the product's own values.
void KeepEarlier(TJournaledRegistry& entry, HKEY root, const std::string& key,
                 const std::string& name, const std::string& kept_name,
                 const std::vector<TRegistryValue>& ours) {
  // An empty result equals none of ours, so a value that does not exist goes on to DeleteValue,
  // which clears what an older run may have kept under kept_name.
  const std::optional<TRegistryValue> now = CurrentValue(root, key, name);
  for (const TRegistryValue& o : ours)
    if (now == o) return;
  const std::optional<TRegistryValue> kept = now ? KeepableValue(*now) : std::nullopt;
  if (kept)
    entry.WriteValue(kept_name, *kept);
  else
    entry.DeleteValue(kept_name);
}

void WriteDefault(TJournaledRegistry& reg, const std::string& key, const std::string& data) {
  reg.OpenKey(key, true);
  reg.WriteString("", data);
  reg.CloseKey();
}

}  // namespace

void WritePackagerRegistry(const TSetupControl& settings, const std::string& install_dir,
                           const std::string& earlier_dir, HKEY classes_hive,
                           TInstallJournal& journal) {
  if (settings.Associations.empty() && settings.RegistryValues.empty()) return;
  const std::string app = WithoutTrailingBackslash(install_dir);
  const std::string earlier = WithoutTrailingBackslash(earlier_dir);
  TJournaledRegistry entry(EntryRoot(settings.Scope), journal);
  entry.OpenKey(install_layout::kUninstallKeyRoot + settings.ProgramName, true);
  TJournaledRegistry reg(classes_hive, journal);
  for (const TFileAssociation& a : settings.Associations) {
    // Has to precede the writes below, or it would read back the new ProgID and keep nothing. Only
    // the extension's default value is kept here; the ProgID's own keys are not.
    KeepEarlier(entry, classes_hive, ExtensionKey(a), "", PreviousClassValue(a),
                {StringValue(a.ProgID)});
    WriteDefault(reg, ProgIDKey(a), a.Description);
    WriteDefault(reg, IconKey(a), IconData(a, app));
    WriteDefault(reg, CommandKey(a), WithAppDirectory(a.Command, app));
    // Written last, so the extension names the ProgID only once its icon and command are in place.
    WriteDefault(reg, ExtensionKey(a), a.ProgID);
  }
  for (const TPackagerValue& v : settings.RegistryValues) {
    const HKEY root = RootKeyOf(v.Root);
    std::vector<TRegistryValue> ours{RegistryValueOf(v, app)};
    // When the product moves from C:\Old to C:\New, the value may still be the one built for
    // C:\Old. Counting that as ours stops it from replacing the value kept before the first
    // installation.
    if (!earlier.empty()) ours.push_back(RegistryValueOf(v, earlier));
    KeepEarlier(entry, root, v.Key, v.Name, PreviousValueName(v), ours);
    // From here reg no longer stands on classes_hive, which the associations' loop relies on, so
    // that loop has to come first.
    reg.SetRootKey(root);
    reg.OpenKey(v.Key, true);
    // The front element is the value for the present directory; the earlier one serves for
    // comparison only.
    reg.WriteValue(v.Name, ours.front());
    reg.CloseKey();
  }
  entry.CloseKey();
  // The shell's cached icons and verbs of the extensions are stale now.
  if (!settings.Associations.empty())
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
