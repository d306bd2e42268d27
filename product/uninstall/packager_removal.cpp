#include "product/uninstall/packager_removal.h"

#include <shlobj.h>

#include <optional>

#include "base/win_path.h"
#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/install_scope.h"
#include "product/journal/put_back.h"
#include "product/packager_keys.h"

namespace {

using namespace packager_values;

class TPackagerRemover {
 public:
  TPackagerRemover(const ProductFacts& product, const std::string& app_dir, ProductScope scope)
      : app_(app_dir), entry_(EntryRoot(scope)) {
    entry_.SetAccess(KEY_QUERY_VALUE);
    entry_.OpenKey(install_layout::kUninstallKeyRoot + product.ProgramName, false);
  }

  TPackagerRemoval Take() { return std::move(report_); }

  void RemoveAssociation(HKEY hive, const TFileAssociation& a) {
    // Only while its command is this installation's: otherwise the
    // association is another installation's, or the user's, now.
    if (!Holds(hive, CommandKey(a), "", StringValue(WithAppDirectory(a.Command, app_)))) return;
    RemoveValue(hive, CommandKey(a), "", std::nullopt);
    RemoveValue(hive, IconKey(a), "", std::nullopt);
    RemoveValue(hive, ProgIDKey(a), "", std::nullopt);
    RemoveEmptyKeys(hive, CommandKey(a), kClassesKey);
    RemoveEmptyKeys(hive, IconKey(a), kClassesKey);
    // The extension: the class it named before comes back.
    if (Holds(hive, ExtensionKey(a), "", StringValue(a.ProgID))) {
      RemoveValue(hive, ExtensionKey(a), "", Kept(PreviousClassValue(a), REG_SZ));
      RemoveEmptyKeys(hive, ExtensionKey(a), kClassesKey);
    }
  }

  void RemoveValueOfPackager(const TPackagerValue& v) {
    const HKEY root = RootKeyOf(v.Root);
    const TRegistryValue ours = RegistryValueOf(v, app_);
    if (Holds(root, v.Key, v.Name, ours)) {
      RemoveValue(root, v.Key, v.Name, Kept(PreviousValueName(v), ours.type));
      RemoveEmptyKeys(root, v.Key, "Software");
    }
  }

 private:
  static std::string Name(HKEY root, const std::string& key, const std::string& name) {
    return RootKeyName(root) + "\\" + key + " (" + (name.empty() ? "default value" : name) + ")";
  }

  // True when the value holds what the setup wrote; a value that is there
  // but holds something else is left alone, and said so.
  bool Holds(HKEY root, const std::string& key, const std::string& name,
             const TRegistryValue& ours) {
    TRegistry reg(root);
    reg.SetAccess(KEY_QUERY_VALUE);
    if (!reg.OpenKey(key, false)) return false;
    const std::optional<TRegistryValue> now = reg.ReadValue(name);
    if (!now) return false;
    if (*now == ours) return true;
    report_.left_alone.push_back(Name(root, key, name) + ": it was changed after the installation");
    return false;
  }

  // What the uninstall entry kept of the value before the setup wrote it,
  // where it is of the type the setup's own is (a class name is text).
  std::optional<TRegistryValue> Kept(const std::string& kept_name, DWORD type) {
    const std::optional<TRegistryValue> kept = entry_.ReadValue(kept_name);
    std::optional<TRegistryValue> value = kept ? KeepableValue(*kept) : std::nullopt;
    if (!value) return std::nullopt;
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ;
    const bool kept_text = value->type == REG_SZ || value->type == REG_EXPAND_SZ;
    if (text != kept_text) return std::nullopt;
    return value;
  }

  void RemoveValue(HKEY root, const std::string& key, const std::string& name,
                   const std::optional<TRegistryValue>& previous) {
    const std::string what = Name(root, key, name);
    const std::string failure = PutBackValue(root, key, name, previous);
    if (!failure.empty())
      report_.not_removed.push_back(failure);
    else
      report_.removed.push_back(previous ? what + ", put back as it was before" : what);
  }

  // The key and its parents while they hold nothing, up to (not including)
  // the key stop.
  void RemoveEmptyKeys(HKEY root, std::string key, const std::string& stop) {
    for (; !key.empty() && !SameFileName(key, stop); key = ParentDirectory(key)) {
      TRegistry reg(root);
      reg.SetAccess(KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
      if (!reg.OpenKey(key, false) || !reg.IsEmpty()) return;
      reg.CloseKey();
      if (!TRegistry(root).DeleteKeyWithoutSubkeys(key)) return;
      report_.removed.push_back(RootKeyName(root) + "\\" + key);
    }
  }

  const std::string app_;
  TRegistry entry_;
  TPackagerRemoval report_;
};

}  // namespace

TPackagerRemoval RemovePackagerRegistry(const ProductFacts& product, const std::string& app_dir,
                                        ProductScope scope) {
  const HKEY classes_hive = AssociationHive(scope);
  TPackagerRemover remover(product, app_dir, scope);
  for (const TFileAssociation& a : product.Associations) remover.RemoveAssociation(classes_hive, a);
  for (const TPackagerValue& v : product.RegistryValues) remover.RemoveValueOfPackager(v);
  if (!product.Associations.empty())
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return remover.Take();
}
