/*
 * Turns the packager's described values into registry bytes, and screens earlier values before
 * they may be kept. Both paths build their text with StringValue, so its terminating zero is added
 * in one place. Nothing here reads or writes the registry.
 */
#include "product/packager_keys.h"

#include <cstdlib>

HKEY RootKeyOf(TValueRoot root) {
  return root == TValueRoot::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

TRegistryValue StringValue(const std::string& text) {
  TRegistryValue v{REG_SZ, std::vector<uint8_t>(text.begin(), text.end())};
  v.data.push_back(0);
  return v;
}

TRegistryValue RegistryValueOf(const TPackagerValue& value, const std::string& app_dir) {
  if (value.Type == TValueType::kNumber) {
    // The description's reader let only a decimal number below 2^32 through.
    const auto n = static_cast<uint32_t>(std::strtoul(value.Data.c_str(), nullptr, 10));
    // REG_DWORD data is stored lowest byte first: "258" becomes 02 01 00 00.
    return TRegistryValue{REG_DWORD,
                          {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                           static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)}};
  }
  TRegistryValue v = StringValue(packager_values::WithAppDirectory(value.Data, app_dir));
  if (value.Type == TValueType::kExpandString) v.type = REG_EXPAND_SZ;
  return v;
}

std::optional<TRegistryValue> KeepableValue(const TRegistryValue& value) {
  if (value.type == REG_DWORD) {
    if (value.data.size() != 4) return std::nullopt;
    return value;
  }
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return std::nullopt;
  // Expandable text is checked as REG_SZ as well; the rebuilt copy gets its own type back below.
  const auto text = RestorableText(TRegistryValue{REG_SZ, value.data});
  if (!text) return std::nullopt;
  TRegistryValue kept = StringValue(*text);
  kept.type = value.type;
  return kept;
}
