#include "setup/registration.h"

// wincrypt.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "setup/install_log.h"

namespace {

const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kFtpIconKey = "ftp\\DefaultIcon";
const std::string kFtpOpenKey = "ftp\\shell\\open\\command";

struct LocalFreeDeleter {
  void operator()(BYTE* p) const { LocalFree(p); }
};

// The password protected with DPAPI for the current user: only that user,
// on this machine, can turn it back into text.
std::vector<uint8_t> ProtectForCurrentUser(const std::string& secret) {
  DATA_BLOB in{static_cast<DWORD>(secret.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()))};
  DATA_BLOB out{};
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    throw EProtectPasswordError(GetLastError());
  std::unique_ptr<BYTE, LocalFreeDeleter> owned(out.pbData);
  return std::vector<uint8_t>(out.pbData, out.pbData + out.cbData);
}

// Opens a key (creating it when missing) and writes string values into it.
// The open's own result is not examined: a key that cannot be opened shows up
// as the first write failing.
void WriteKey(TRegistry& reg, const std::string& key,
              std::initializer_list<std::pair<const char*, std::string>> values) {
  reg.OpenKey(key, true);
  for (const auto& [name, data] : values) reg.WriteString(name, data);
  reg.CloseKey();
}

// Writes the default value of a key only where the key exists and takes the
// write; any failure leaves the key as it was and no key open.
void WriteExistingKeyDefault(TRegistry& reg, const std::string& key, const std::string& data) {
  try {
    reg.OpenKey(key, false);
    reg.WriteString("", data);
  } catch (const ERegistryException&) {
  }
  reg.CloseKey();
}

void WriteCredentials(TRegistry& reg, const std::string& user, const std::string& password) {
  const std::vector<uint8_t> protected_password = ProtectForCurrentUser(password);
  reg.OpenKey(kCredentialsKey, true);
  reg.WriteString("User", user);
  reg.WriteBinaryData("Pass", protected_password);
  reg.CloseKey();
}

}  // namespace

EProtectPasswordError::EProtectPasswordError(unsigned long error_code)
    : Exception("Could not protect the password for the current user (error " +
                std::to_string(error_code) + ")") {}

void CreateRegistryEntries(const TSetupControl& settings, const std::string& install_dir,
                           const std::string& win_dir, const std::string& user,
                           const std::string& password, int64_t installed_bytes, TTextFile& log) {
  const std::string program = install_dir + settings.ExeName;
  const std::string location = install_dir.substr(0, install_dir.size() - 1);
  TRegistry reg(HKEY_LOCAL_MACHINE);
  std::string last_key = kUninstallKey + settings.ProgramName;
  reg.OpenKey(last_key, true);
  reg.WriteString("DisplayName", settings.ProgramName);
  reg.WriteString("UninstallString", win_dir + "untarn.exe " + install_dir + kInstallLogName);
  reg.WriteString("DisplayIcon", program);
  reg.WriteString("InstallLocation", location);
  reg.WriteInteger("EstimatedSize", static_cast<uint32_t>((installed_bytes + 1023) / 1024));
  reg.WriteInteger("NoModify", 1);
  reg.WriteInteger("NoRepair", 1);
  reg.CloseKey();
  last_key = kAppPathsKey + settings.ExeName;
  WriteKey(reg, last_key, {{"", program}, {"Path", location}});
  if (settings.RegisterExt) {
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    WriteExistingKeyDefault(reg, kFtpIconKey, program + ",0");
    last_key = kFtpOpenKey;
    // The address is quoted too, so that it reaches the program as one
    // argument whatever blanks or quotes it holds.
    WriteExistingKeyDefault(reg, kFtpOpenKey, "\"" + program + "\" \"%1\"");
  }
  if (settings.Custom) {
    reg.SetRootKey(HKEY_CURRENT_USER);
    last_key = kCredentialsKey;
    WriteCredentials(reg, user, password);
  }
  LogRegKey(log, last_key);
}

void CreateShortcuts(const TSetupControl& settings, const std::string& install_dir,
                     TShortcut& shortcut, TTextFile& log) {
  shortcut.Description = settings.ProgramName;
  shortcut.FileName = install_dir + settings.ExeName;
  const struct {
    bool wanted;
    const char* folder;
  } rows[] = {{settings.ShortcutStartMenu, "Start Menu\\Programs"},
              {settings.ShortcutSendTo, "SendTo"},
              {settings.ShortcutDesktop, "Desktop"}};
  for (const auto& row : rows) {
    if (!row.wanted) continue;
    shortcut.LinkFolder = row.folder;
    LogCreateFile(log, shortcut.CreateLink());
  }
}
