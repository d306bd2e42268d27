// The registry accessor: a root key, at most one open key, string (and binary)
// values by name. Opening and deleting report an os::Status with the system's
// code (tested as a Boolean where only success matters); a failed write raises
// ERegistryException "Failed to set data for '%s'". With no key open, reads give
// an empty text and writes fail, as the program's guarded steps expect.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/os_status.h"

TARN_EXCEPTION_CLASS(ERegistryException, Exception);

// A value as the registry holds it: its type and its bytes.
struct TRegistryValue {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
  bool operator==(const TRegistryValue&) const = default;
};

// The longest text RestorableText takes.
inline constexpr size_t kMaxRestorableText = 2048;

// A value that a program keeps to put back later where others may have
// changed it in between: its text when it is plain text (REG_SZ) of at most
// kMaxRestorableText characters without control characters; nothing for
// anything else (another type, a longer or an embedded-NUL text), which is
// then never written back.
std::optional<std::string> RestorableText(const TRegistryValue& value);

class TRegistry {
 public:
  explicit TRegistry(HKEY root = HKEY_CURRENT_USER) : root_(root) {}
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  ~TRegistry() { CloseKey(); }

  HKEY RootKey() const { return root_; }
  void SetRootKey(HKEY root);
  // Access asked for when a key is opened (KEY_ALL_ACCESS by default).
  void SetAccess(REGSAM access) { access_ = access; }

  // Opens a key: a path with a leading backslash is taken from the root, any
  // other from the open key (or the root when none is open). Any open key is
  // closed first. can_create makes missing keys.
  os::Status OpenKey(const std::string& key, bool can_create);
  bool KeyExists(const std::string& key) const;
  void CloseKey();
  bool HasOpenKey() const { return current_ != nullptr; }
  HKEY CurrentKey() const { return current_; }

  // An empty name is the key's unnamed default value.
  void WriteString(const std::string& name, const std::string& value);
  void WriteBinaryData(const std::string& name, const std::vector<uint8_t>& data);
  void WriteInteger(const std::string& name, uint32_t value);
  // The string value, or an empty text when it (or the open key) is missing;
  // a value of another type raises ERegistryException "Invalid data type for '%s'".
  std::string ReadString(const std::string& name) const;
  std::vector<uint8_t> ReadBinaryData(const std::string& name) const;
  bool ValueExists(const std::string& name) const;
  // Any value as it is stored, to be put back later exactly; nothing when it
  // (or the open key) is missing.
  std::optional<TRegistryValue> ReadValue(const std::string& name) const;
  void WriteValue(const std::string& name, const TRegistryValue& value);
  // True when the open key holds no values and no subkeys.
  bool IsEmpty() const;
  // With no key open: ERROR_INVALID_HANDLE.
  os::Status DeleteValue(const std::string& name);
  // Deletes a key below the root with all its subkeys.
  os::Status DeleteKey(const std::string& key);
  // Deletes a key below the root only when it has no subkeys.
  os::Status DeleteKeyWithoutSubkeys(const std::string& key);

 private:
  std::string RelativePath(const std::string& key) const;
  HKEY root_;
  HKEY current_ = nullptr;
  REGSAM access_ = KEY_ALL_ACCESS;
};
