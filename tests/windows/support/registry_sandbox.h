// Redirects one predefined root key of this process (HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT) to a fresh key of its own for the
// sandbox's life, so a test can give the code under test a registry that
// lacks a key, holds chosen values, or refuses new keys, without touching the
// prefix's real keys. Other processes see nothing of it.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

class RegistryRootSandbox {
 public:
  // A volatile sandbox refuses every key created below it that is not
  // volatile too, so opening a key with creation fails there.
  // copied_keys are copied from the real root into the sandbox first, for
  // what the system itself reads there (the crypto providers, say).
  explicit RegistryRootSandbox(HKEY root, bool is_volatile = false,
                               std::initializer_list<const char*> copied_keys = {});
  ~RegistryRootSandbox();
  RegistryRootSandbox(const RegistryRootSandbox&) = delete;
  RegistryRootSandbox& operator=(const RegistryRootSandbox&) = delete;

  // Writes a value below the sandbox, creating the key (a path relative to the
  // redirected root).
  void SetString(const std::string& key, const std::string& name, const std::string& value);
  void SetDword(const std::string& key, const std::string& name, DWORD value);
  void CreateKey(const std::string& key);

 private:
  HKEY root_;
  HKEY sandbox_ = nullptr;
  std::string path_;  // below the real HKEY_CURRENT_USER
};

// A value read straight from the registry; found is false when the key or
// the value is missing.
struct RegValue {
  bool found = false;
  DWORD type = REG_NONE;
  std::string data;  // raw bytes; a string without its terminating zero
};
RegValue ReadRegValue(HKEY root, const std::string& key, const std::string& name);
bool RegKeyExists(HKEY root, const std::string& key);
