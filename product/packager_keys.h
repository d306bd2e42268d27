// The packager's registry values and associations in the registry's own
// terms: roots, the values the setup writes for an installation directory,
// and the earlier values that are kept to be put back.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/registry.h"
#include "product/install_scope.h"
#include "product/packager_values.h"
#include "product/product_identity.h"

HKEY RootKeyOf(TValueRoot root);

// The hive whose Software\Classes take the associations: the one the
// installation's uninstall entry is in, which also keeps what they and the
// packager's values replaced.
inline HKEY AssociationHive(ProductScope scope) {
  return EntryRoot(scope);
}

// The value the setup writes for it, "{app}" replaced by app_dir (the
// installation directory without its trailing backslash).
TRegistryValue RegistryValueOf(const TPackagerValue& value, const std::string& app_dir);
// A string value as the registry accessor writes it.
TRegistryValue StringValue(const std::string& text);

// An earlier value that may be kept in the uninstall entry and written back
// later: plain text (REG_SZ or REG_EXPAND_SZ) as RestorableText takes it, or
// a REG_DWORD; nothing for anything else, which is then never written back.
std::optional<TRegistryValue> KeepableValue(const TRegistryValue& value);
