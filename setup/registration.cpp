// The registration's steps, each through the journaled registry so that a
// failed run can put every value back: the uninstall entry and the
// application path, the ftp protocol's keys (an earlier value kept aside),
// the credentials with the password protected for the current user, and the
// shortcuts.
#include "setup/registration.h"

// wincrypt.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/fixed_digits.h"
#include "base/win_path.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/install_scope.h"
#include "product/packager_keys.h"
#include "setup/earlier_install.h"
#include "setup/install_log.h"
#include "setup/packager_registry.h"

namespace {

using namespace install_layout;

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
void WriteKey(TJournaledRegistry& reg, const std::string& key,
              std::initializer_list<std::pair<const char*, std::string>> values) {
  reg.OpenKey(key, true);
  for (const auto& [name, data] : values) reg.WriteString(name, data);
  reg.CloseKey();
}

// Writes the default value of a key only where the key exists and takes the
// write; any failure leaves the key as it was and no key open.
void WriteExistingKeyDefault(TJournaledRegistry& reg, const TClassesPlace& place,
                             const std::string& key, const std::string& data) {
  try {
    // The user's own classes take the key where the system has the protocol.
    const bool create =
        place.root != HKEY_CLASSES_ROOT && TRegistry(HKEY_CLASSES_ROOT).KeyExists(key);
    reg.OpenKey(place.prefix + key, create);
    reg.WriteString("", data);
  } catch (const ERegistryException&) {
  }
  reg.CloseKey();
}

// The string a registry value holds, or nothing when it is no string.
std::optional<std::string> TextOf(const TRegistryValue& value) {
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return std::nullopt;
  std::string text(value.data.begin(), value.data.end());
  return text.substr(0, text.find('\0'));
}

// Keeps in the open uninstall entry, as entry_value, the default value of an
// ftp key as it is now, so that the uninstaller can put it back. Where it is
// already one of the product's own values (an earlier installation's), what
// that installation kept stays; where the key has no default value, or one
// that is not plain text the uninstaller would put back (RestorableText),
// nothing is kept. A key that does not exist is not written either, so
// nothing is kept for it.
void KeepPreviousFtpValue(TJournaledRegistry& entry, const TClassesPlace& place,
                          const std::string& key, const char* entry_value,
                          std::initializer_list<std::string> ours) {
  TRegistry classes(place.root);
  classes.SetAccess(KEY_QUERY_VALUE);
  if (!classes.OpenKey(place.prefix + key, false)) {
    // The user's own classes have no key of the protocol yet: the one made
    // for it has nothing to put back.
    if (place.root != HKEY_CLASSES_ROOT) entry.DeleteValue(entry_value);
    return;
  }
  const std::optional<TRegistryValue> current = classes.ReadValue("");
  const std::optional<std::string> text = current ? TextOf(*current) : std::nullopt;
  if (text && std::any_of(ours.begin(), ours.end(),
                          [&](const std::string& o) { return SameFileName(*text, o); }))
    return;
  const std::optional<std::string> kept = current ? RestorableText(*current) : std::nullopt;
  if (kept)
    entry.WriteString(entry_value, *kept);
  else
    entry.DeleteValue(entry_value);
}

// An earlier removal had the user's uninstaller deleted at the next logon:
// the one this installation put there stays.
void KeepTheNewUninstaller(TJournaledRegistry& reg, const std::string& product_name) {
  if (!reg.OpenKey(kRunOnceKey, false)) return;
  const std::string name = product_name + kRunOnceUninstallerSuffix;
  if (reg.Registry().ValueExists(name)) reg.DeleteValue(name);
  reg.CloseKey();
}

// Today as the list of installed programs keeps it: yyyymmdd.
std::string InstallDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return FixedDigits(now.wYear, 4) + FixedDigits(now.wMonth, 2) + FixedDigits(now.wDay, 2);
}

void WriteCredentials(TJournaledRegistry& reg, const std::string& key, const std::string& user,
                      const std::string& password) {
  const std::vector<uint8_t> protected_password = ProtectForCurrentUser(password);
  reg.OpenKey(key, true);
  reg.WriteString(kCredentialsUserValue, user);
  reg.WriteBinaryData(kCredentialsPasswordValue, protected_password);
  reg.CloseKey();
}

}  // namespace

EProtectPasswordError::EProtectPasswordError(unsigned long error_code)
    : Exception(msg::SystemFailure(msg::kCannotProtectPassword,
                                   os::Status::FromSystem(static_cast<int>(error_code)))) {}

void CreateRegistryEntries(const TSetupControl& settings, const std::string& install_dir,
                           const std::string& win_dir, const std::string& user,
                           const std::string& password, int64_t installed_bytes, TTextFile& log,
                           TInstallJournal& journal) {
  const std::string program = install_dir + settings.ExeName;
  const std::string location = install_dir.substr(0, install_dir.size() - 1);
  TJournaledRegistry reg(EntryRoot(settings.Scope), journal);
  std::string last_key = kUninstallKeyRoot + settings.ProgramName;
  const std::string earlier_dir = FindEarlierInstall(settings.ProgramName, settings.Scope).location;
  const std::string earlier_program = JoinPath(earlier_dir, settings.ExeName);
  reg.OpenKey(last_key, true);
  reg.WriteString("DisplayName", settings.ProgramName);
  // The uninstaller's path quoted; the log's path is the whole rest, as the
  // uninstaller reads it.
  const std::string uninstaller = "\"" + win_dir + settings.Uninstaller + "\" ";
  reg.WriteString(kUninstallStringValue, uninstaller + install_dir + kInstallLogName);
  reg.WriteString(kQuietUninstallStringValue,
                  uninstaller + kSilentUninstallOption + " " + install_dir + kInstallLogName);
  reg.WriteString(kDisplayVersionValue, settings.Version);
  reg.WriteString("Publisher", settings.Publisher);
  reg.WriteString("InstallDate", InstallDate());
  reg.WriteString("DisplayIcon", program);
  reg.WriteString(kInstallLocationValue, location);
  reg.WriteInteger("EstimatedSize", static_cast<uint32_t>((installed_bytes + 1023) / 1024));
  reg.WriteInteger("NoModify", 1);
  reg.WriteInteger("NoRepair", 1);
  reg.WriteString(kInstallScopeValue, ScopeText(settings.Scope));
  const TClassesPlace classes = ClassesPlace(settings.Scope);
  if (settings.RegisterExt) {
    KeepPreviousFtpValue(reg, classes, kFtpIconKey, kPreviousFtpIconValue,
                         {FtpIconData(program), FtpIconData(earlier_program)});
    KeepPreviousFtpValue(reg, classes, kFtpOpenKey, kPreviousFtpOpenValue,
                         {FtpOpenData(program), FtpOpenData(earlier_program),
                          FtpOpenDataUnquoted(program), FtpOpenDataUnquoted(earlier_program)});
  }
  reg.CloseKey();
  if (settings.Scope == ProductScope::kUser) KeepTheNewUninstaller(reg, settings.ProgramName);
  last_key = kAppPathsKeyRoot + settings.ExeName;
  WriteKey(reg, last_key, {{"", program}, {"Path", location}});
  WritePackagerRegistry(settings, install_dir, earlier_dir, AssociationHive(settings.Scope),
                        journal);
  if (settings.RegisterExt) {
    reg.SetRootKey(classes.root);
    WriteExistingKeyDefault(reg, classes, kFtpIconKey, FtpIconData(program));
    last_key = classes.prefix + kFtpOpenKey;
    WriteExistingKeyDefault(reg, classes, kFtpOpenKey, FtpOpenData(program));
  }
  if (settings.Custom) {
    reg.SetRootKey(HKEY_CURRENT_USER);
    last_key = settings.CredentialsKey;
    WriteCredentials(reg, last_key, user, password);
  }
  LogRegKey(log, last_key);
}

std::vector<std::string> CreateShortcuts(const TSetupControl& settings,
                                         const std::string& install_dir, TShortcut& shortcut,
                                         TTextFile& log, TFilePlacer& placer) {
  std::vector<std::string> made_links;
  shortcut.Description = settings.ProgramName;
  shortcut.FileName = install_dir + settings.ExeName;
  for (const std::string& folder : settings.ShortcutFolders()) {
    shortcut.LinkFolder = folder;
    // The link is saved where a link of that name may be already: that one
    // is kept aside, and one that is a link to elsewhere is removed itself.
    const std::string path = ShortcutFilePath(folder, shortcut.Description);
    const bool replaced = placer.MakeWayFor(LookUpDirectory(ShortcutFolderDirectory(folder)), path);
    placer.Journal().WillMakeFile(path);
    const std::string made = shortcut.CreateLink();
    if (!replaced) placer.Journal().FileMade(made);
    LogCreateFile(log, made);
    made_links.push_back(made);
  }
  return made_links;
}
