/*
 * Gives a test a private copy of one predefined registry root. The constructor makes a fresh key
 * under the real HKEY_CURRENT_USER, copies the wanted keys into it and only then redirects the
 * root; the destructor undoes this in reverse. The setters write through the sandbox's own handle,
 * while the two free functions read through whatever root they are given, redirected or not.
 */
#include "tests/windows/support/registry_sandbox.h"

#include <stdexcept>

namespace {

void Check(LONG status, const char* what) {
  if (status != ERROR_SUCCESS)
    throw std::runtime_error(std::string(what) + " failed: " + std::to_string(status));
}

// The process id keeps test programs running at once apart, and the counter the sandboxes of one
// process: sandbox-1234-1, then sandbox-1234-2.
std::string FreshSandboxPath() {
  static int count = 0;
  return "Software\\TarnTests\\sandbox-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++count);
}

}  // namespace

RegistryRootSandbox::RegistryRootSandbox(HKEY root, bool is_volatile,
                                         std::initializer_list<const char*> copied_keys)
    : root_(root), path_(FreshSandboxPath()) {
  Check(RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr,
                        is_volatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &sandbox_, nullptr),
        "creating the sandbox key");
  for (const char* key : copied_keys) {
    HKEY from = nullptr, to = nullptr;
    Check(RegOpenKeyExA(root_, key, 0, KEY_READ, &from), "opening a key to copy");
    Check(RegCreateKeyExA(sandbox_, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &to, nullptr),
          "creating a copied key");
    // The status is kept until both handles are closed, because Check may throw.
    const LONG copied = RegCopyTreeA(from, nullptr, to);
    RegCloseKey(to);
    RegCloseKey(from);
    Check(copied, "RegCopyTreeA");
  }
  // Last, because the loop above must still read the real root.
  Check(RegOverridePredefKey(root_, sandbox_), "RegOverridePredefKey");
}

RegistryRootSandbox::~RegistryRootSandbox() {
  // Lifted first: if root_ is HKEY_CURRENT_USER, the deletions below would otherwise look for
  // path_ inside the sandbox.
  RegOverridePredefKey(root_, nullptr);
  RegCloseKey(sandbox_);
  RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TarnTests");  // only once it is empty
}

void RegistryRootSandbox::CreateKey(const std::string& key) {
  HKEY k = nullptr;
  Check(RegCreateKeyExA(sandbox_, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
        "creating a sandbox key");
  RegCloseKey(k);
}

void RegistryRootSandbox::SetString(const std::string& key, const std::string& name,
                                    const std::string& value) {
  // The size of a REG_SZ value counts its terminating zero.
  Check(RegSetKeyValueA(sandbox_, key.c_str(), name.c_str(), REG_SZ, value.c_str(),
                        static_cast<DWORD>(value.size() + 1)),
        "writing a sandbox value");
}

void RegistryRootSandbox::SetDword(const std::string& key, const std::string& name, DWORD value) {
  Check(RegSetKeyValueA(sandbox_, key.c_str(), name.c_str(), REG_DWORD, &value, sizeof value),
        "writing a sandbox value");
}

RegValue ReadRegValue(HKEY root, const std::string& key, const std::string& name) {
  RegValue v;
  DWORD size = 0;
  // Asks for the size only. RRF_NOEXPAND leaves %NAME% parts of a REG_EXPAND_SZ value as stored.
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &v.type, nullptr,
                   &size) != ERROR_SUCCESS)
    return v;
  v.data.resize(size);
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &v.type,
                   v.data.data(), &size) != ERROR_SUCCESS)
    return v;
  // The first size may be larger than needed, so the data is cut to what was really written.
  v.data.resize(size);
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && !v.data.empty() && v.data.back() == '\0')
    v.data.pop_back();
  v.found = true;
  return v;
}

bool RegKeyExists(HKEY root, const std::string& key) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}
