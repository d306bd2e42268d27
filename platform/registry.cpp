/*
 * Wraps one registry root and at most one open key. OpenKey replaces the open key and the value
 * methods work on it by name, while KeyExists and the two key-deleting methods start from the root
 * whatever key is open. Opening and deleting report a status, writes throw, and a missing value
 * reads as empty, though ReadString and ReadBinaryData throw on a value of another type. ReadValue
 * and WriteValue carry type and bytes unchanged, and RestorableText decides whether such a value
 * is plain enough to be kept as text.
 */
#include "platform/registry.h"

void TRegistry::SetRootKey(HKEY root) {
  // The open key lies below the old root; left open, it would still be the base of the next
  // relative OpenKey.
  CloseKey();
  root_ = root;
}

std::string TRegistry::RelativePath(const std::string& key) const {
  // The API wants subkey paths without a leading backslash, so one is dropped: "\Software\App"
  // becomes "Software\App".
  return (!key.empty() && key[0] == '\\') ? key.substr(1) : key;
}

namespace {
os::Status Checked(LONG result) {
  return os::Status::FromSystem(static_cast<int>(result));
}
}  // namespace

os::Status TRegistry::OpenKey(const std::string& key, bool can_create) {
  // An empty key means the root itself, even while another key is open.
  const bool from_root = key.empty() || key[0] == '\\' || current_ == nullptr;
  HKEY base = from_root ? root_ : current_;
  const std::string path = RelativePath(key);
  HKEY opened = nullptr;
  LONG r;
  if (can_create)
    r = RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr,
                        &opened, nullptr);
  else
    r = RegOpenKeyExA(base, path.c_str(), 0, access_, &opened);
  // Closed only after the attempt, since base may be current_. This happens on failure too, so a
  // failed open leaves no key open and later reads cannot pick up values of the previous one.
  CloseKey();
  if (r == ERROR_SUCCESS) current_ = opened;
  return Checked(r);
}

bool TRegistry::KeyExists(const std::string& key) const {
  HKEY k = nullptr;
  // Asks for KEY_READ, not access_; a key that exists but may not be read counts as missing.
  if (RegOpenKeyExA(root_, RelativePath(key).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
    return false;
  RegCloseKey(k);
  return true;
}

void TRegistry::CloseKey() {
  if (current_) RegCloseKey(current_);
  current_ = nullptr;
}

namespace {
[[noreturn]] void FailedToSet(const std::string& name) {
  throw ERegistryException(msg::FailedToSetData(name));
}
}  // namespace

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  // The size takes in the terminating zero, so "abc" is stored as 4 bytes.
  if (!current_ || RegSetValueExA(current_, name.c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS)
    FailedToSet(name);
}

void TRegistry::WriteBinaryData(const std::string& name, const std::vector<uint8_t>& data) {
  if (!current_ || RegSetValueExA(current_, name.c_str(), 0, REG_BINARY, data.data(),
                                  static_cast<DWORD>(data.size())) != ERROR_SUCCESS)
    FailedToSet(name);
}

void TRegistry::WriteInteger(const std::string& name, uint32_t value) {
  if (!current_ ||
      RegSetValueExA(current_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                     sizeof value) != ERROR_SUCCESS)
    FailedToSet(name);
}

std::string TRegistry::ReadString(const std::string& name) const {
  if (!current_) return std::string();
  DWORD type = 0, size = 0;
  // Without a buffer the call gives only type and size, so the type is checked before any data is
  // fetched.
  if (RegQueryValueExA(current_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::string();
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException(msg::InvalidDataType(name));
  std::string value(size, '\0');
  if (size > 0 && RegQueryValueExA(current_, name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS)
    return std::string();
  // The stored size may count terminating zeros or lack them, so all trailing ones go: the 4 bytes
  // of "abc" and its zero give "abc".
  value.resize(size);
  while (!value.empty() && value.back() == '\0') value.pop_back();
  return value;
}

std::vector<uint8_t> TRegistry::ReadBinaryData(const std::string& name) const {
  std::vector<uint8_t> data;
  if (!current_) return data;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(current_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return data;
  if (type != REG_BINARY) throw ERegistryException(msg::InvalidDataType(name));
  data.resize(size);
  if (size > 0 &&
      RegQueryValueExA(current_, name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
    data.clear();
  data.resize(size);
  return data;
}

bool TRegistry::ValueExists(const std::string& name) const {
  return current_ && RegQueryValueExA(current_, name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                         ERROR_SUCCESS;
}

os::Status TRegistry::DeleteValue(const std::string& name) {
  return Checked(current_ ? RegDeleteValueA(current_, name.c_str()) : ERROR_INVALID_HANDLE);
}

os::Status TRegistry::DeleteKey(const std::string& key) {
  return Checked(RegDeleteTreeA(root_, RelativePath(key).c_str()));
}

os::Status TRegistry::DeleteKeyWithoutSubkeys(const std::string& key) {
  return Checked(RegDeleteKeyA(root_, RelativePath(key).c_str()));
}

std::optional<TRegistryValue> TRegistry::ReadValue(const std::string& name) const {
  if (!current_) return std::nullopt;
  TRegistryValue value;
  DWORD size = 0;
  if (RegQueryValueExA(current_, name.c_str(), nullptr, &value.type, nullptr, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  value.data.resize(size);
  if (size > 0 && RegQueryValueExA(current_, name.c_str(), nullptr, &value.type, value.data.data(),
                                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The second call reports the bytes it really delivered, which may be fewer than first
  // announced.
  value.data.resize(size);
  return value;
}

void TRegistry::WriteValue(const std::string& name, const TRegistryValue& value) {
  if (!current_ || RegSetValueExA(current_, name.c_str(), 0, value.type, value.data.data(),
                                  static_cast<DWORD>(value.data.size())) != ERROR_SUCCESS)
    FailedToSet(name);
}

bool TRegistry::IsEmpty() const {
  DWORD subkeys = 0, values = 0;
  // False also when no key is open or the query fails, so false does not prove that the key holds
  // something.
  return current_ &&
         RegQueryInfoKeyA(current_, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         subkeys == 0 && values == 0;
}

std::optional<std::string> RestorableText(const TRegistryValue& value) {
  if (value.type != REG_SZ) return std::nullopt;
  std::string text(value.data.begin(), value.data.end());
  // Drops one terminator only. A second zero stays in the text and is refused by the loop below as
  // a control character.
  if (!text.empty() && text.back() == '\0') text.pop_back();
  if (text.size() > kMaxRestorableText) return std::nullopt;
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
  // letters would be refused as control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  return text;
}
