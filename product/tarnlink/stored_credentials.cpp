// Reads the credentials the setup stored for the current user, and tells
// whether the password can be unprotected, without keeping or showing it.
#include "product/tarnlink/stored_credentials.h"

// wincrypt.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <vector>

namespace tarnlink {
namespace {

// The raw bytes of a value of the credentials key, or false when missing.
bool ReadValue(const char* name, DWORD expected_type, std::vector<BYTE>& data) {
  DWORD type = 0, size = 0;
  if (RegGetValueA(HKEY_CURRENT_USER, kCredentialsKey, name, RRF_RT_ANY, &type, nullptr, &size) !=
          ERROR_SUCCESS ||
      type != expected_type)
    return false;
  data.resize(size);
  if (RegGetValueA(HKEY_CURRENT_USER, kCredentialsKey, name, RRF_RT_ANY, &type, data.data(),
                   &size) != ERROR_SUCCESS)
    return false;
  data.resize(size);
  return true;
}

// Unprotects the password for the current user only to see that it can be;
// the plain text is wiped at once.
bool UnprotectsToText(std::vector<BYTE>& protected_bytes) {
  DATA_BLOB in{static_cast<DWORD>(protected_bytes.size()), protected_bytes.data()};
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return false;
  const bool non_empty = out.cbData > 0;
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return non_empty;
}

}  // namespace

StoredCredentials ReadStoredCredentials() {
  StoredCredentials c;
  std::vector<BYTE> data;
  c.user_present = ReadValue("User", REG_SZ, data) && data.size() > 1;
  c.password_present = ReadValue("Pass", REG_BINARY, data);
  c.password_readable = c.password_present && UnprotectsToText(data);
  return c;
}

std::string DescribeCredentials(const StoredCredentials& c) {
  std::string text = "FTP user name: ";
  text += c.user_present ? "stored" : "not stored";
  text += "\r\nFTP password: ";
  if (!c.password_present)
    text += "not stored";
  else
    text += c.password_readable ? "stored, protected for this user"
                                : "stored, but it cannot be unprotected for this user";
  return text;
}

}  // namespace tarnlink
