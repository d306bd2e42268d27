// The registration against Wine's registry and shell: the values written and
// read back, the ftp keys where they exist and where they do not, keys that
// cannot be written, the protected password, the shortcuts and their log lines.
#include "setup/registration.h"

#include <gtest/gtest.h>
// wincrypt.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <filesystem>

#include "platform/registry.h"
#include "product/product_facts.h"
#include "product/tarnlink/stored_credentials.h"
#include "tests/support/test_support.h"
#include "tests/windows/install/link_reader.h"
#include "tests/windows/install/recording_view.h"
#include "tests/windows/support/registry_sandbox.h"

namespace {

namespace fs = std::filesystem;

// The credentials key below HKEY_CURRENT_USER, read back by the product.
using product_facts::kCredentialsKey;

const char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink";
const char kAppPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe";
const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Tarnlink, Tarnlink.exe, the ftp keys and all three shortcuts; no credentials.
TSetupControl ThisBuild() {
  return BuildSetupControl();
}

std::string ReadText(const std::string& path) {
  const Bytes b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

std::string Value(HKEY root, const std::string& key, const std::string& name) {
  const RegValue v = ReadRegValue(root, key, name);
  EXPECT_TRUE(v.found) << key << " " << name;
  return v.data;
}

// A destination with its open log, and the three roots replaced by
// sandboxes of the test's own: HKEY_CLASSES_ROOT without ftp keys (each test
// sets up those it needs), machine and user keys without the product's. Nothing of the
// prefix's real registry is touched, so other tests may run at the same time.
class Registration : public testing::Test {
 protected:
  void SetUp() override { log_.Rewrite(install_dir_ + "install.log"); }
  std::string Log() {
    if (log_.IsOpen()) log_.Close();
    return ReadText(install_dir_ + "install.log");
  }
  void Run(const TSetupControl& s, const std::string& user = "", const std::string& pass = "") {
    CreateRegistryEntries(s, install_dir_, "C:\\WINDOWS\\", user, pass, 929786, log_, journal_);
  }

  TempDir dir_;
  std::string install_dir_ = dir_.str() + "\\";
  TTextFile log_;
  TInstallJournal journal_;
  RegistryRootSandbox user_{HKEY_CURRENT_USER};
  // The password is protected through the crypto providers registered there.
  RegistryRootSandbox machine_{HKEY_LOCAL_MACHINE, false, {"Software\\Microsoft\\Cryptography"}};
  RegistryRootSandbox classes_{HKEY_CLASSES_ROOT};
};

// What the list of installed programs shows besides the name: icon, place,
// size in KiB (rounded up), and that the product is only ever removed.
TEST_F(Registration, UninstallEntryCarriesIconLocationSizeAndNoModifyOrRepair) {
  Run(ThisBuild());
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "DisplayIcon"), install_dir_ + "Tarnlink.exe");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "InstallLocation"), dir_.str());
  const auto dword = [](const char* name) {
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, kUninstall, name, RRF_RT_REG_DWORD, nullptr, &value,
                           &size),
              ERROR_SUCCESS)
        << name;
    return value;
  };
  EXPECT_EQ(dword("EstimatedSize"), 908u);  // 929,786 bytes
  EXPECT_EQ(dword("NoModify"), 1u);
  EXPECT_EQ(dword("NoRepair"), 1u);
}

TEST_F(Registration, WritesUninstallAppPathsAndBothFtpKeys) {
  classes_.CreateKey("ftp\\DefaultIcon");
  classes_.SetString("ftp\\shell\\open\\command", "", "winebrowser \"%1\"");
  Run(ThisBuild());
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "DisplayName"), "Tarnlink");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "UninstallString"),
            "\"C:\\WINDOWS\\untarn.exe\" " + install_dir_ + "install.log");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "QuietUninstallString"),
            "\"C:\\WINDOWS\\untarn.exe\" /S " + install_dir_ + "install.log");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "DisplayVersion"), "2.51");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "Publisher"), "Halyard");
  SYSTEMTIME now;
  GetLocalTime(&now);
  char today[9];
  snprintf(today, sizeof today, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "InstallDate"), today);
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kAppPaths, ""), install_dir_ + "Tarnlink.exe");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kAppPaths, "Path"), dir_.str());
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\DefaultIcon", ""), install_dir_ + "Tarnlink.exe,0");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", ""),
            "\"" + install_dir_ + "Tarnlink.exe\" \"%1\"");
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, kUninstall, "DisplayName").type, REG_SZ);
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kCredentialsKey));
  EXPECT_EQ(Log(), "RegKey: ftp\\shell\\open\\command\r\n");
}

// Each scope's entry records it; a per-user installation writes its entry,
// its application path and the ftp keys (in the user's own classes, where
// the system has the protocol) below HKEY_CURRENT_USER, and nothing of the
// machine's.
TEST_F(Registration, EachScopeWritesBelowItsOwnRoot) {
  const std::string user_ftp = "Software\\Classes\\ftp\\shell\\open\\command";
  classes_.SetString("ftp\\shell\\open\\command", "", "winebrowser \"%1\"");
  // An earlier removal's uninstaller, to be deleted at the next logon: the
  // new installation's own stays.
  const char run_once[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  user_.SetString(run_once, "Tarnlink Uninstall", "del untarn.exe");
  user_.SetString(run_once, "Other", "other.exe");
  TSetupControl s = ThisBuild();
  s.Scope = ProductScope::kUser;
  Run(s);
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, run_once, "Tarnlink Uninstall").found);
  EXPECT_EQ(Value(HKEY_CURRENT_USER, run_once, "Other"), "other.exe");
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kUninstall, "InstallScope"), "user");
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kUninstall, "UninstallString"),
            "\"C:\\WINDOWS\\untarn.exe\" " + install_dir_ + "install.log");
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kAppPaths, ""), install_dir_ + "Tarnlink.exe");
  EXPECT_EQ(Value(HKEY_CURRENT_USER, user_ftp, ""), "\"" + install_dir_ + "Tarnlink.exe\" \"%1\"");
  // The user's classes had no key of the protocol: nothing to put back.
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kUninstall, "PreviousFtpCommand").found);
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Classes\\ftp\\DefaultIcon"));
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", ""), "winebrowser \"%1\"");
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kUninstall));
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kAppPaths));
  EXPECT_EQ(Log(), "RegKey: " + user_ftp + "\r\n");
  // What the per-user run made goes with its undo.
  EXPECT_EQ(journal_.Undo(), std::vector<std::string>{});
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kUninstall));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Classes\\ftp"));
  EXPECT_EQ(Value(HKEY_CURRENT_USER, run_once, "Tarnlink Uninstall"), "del untarn.exe");
  // The machine's entry records its scope too, and leaves the user's classes.
  log_.Rewrite(install_dir_ + "install.log");
  Run(ThisBuild());
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "InstallScope"), "machine");
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kUninstall));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, user_ftp));
}

TEST_F(Registration, MissingFtpKeysAreNeitherCreatedNorReported) {
  Run(ThisBuild());
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "ftp"));
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kAppPaths, ""), install_dir_ + "Tarnlink.exe");
  EXPECT_EQ(Log(), "RegKey: ftp\\shell\\open\\command\r\n");
}

TEST_F(Registration, OnlyTheOpenCommandAsInAFreshPrefix) {
  classes_.SetString("ftp\\shell\\open\\command", "", "winebrowser \"%1\"");
  Run(ThisBuild());
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "ftp\\DefaultIcon"));
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", ""),
            "\"" + install_dir_ + "Tarnlink.exe\" \"%1\"");
}

// The ftp values the product takes over are kept in its uninstall entry as
// found, for the uninstaller to put back; a key without a default value
// keeps nothing, and a reinstallation (here or elsewhere) keeps what the
// first installation kept, not the product's own values.
TEST_F(Registration, TheFtpValuesTakenOverAreKeptInTheUninstallEntry) {
  classes_.CreateKey("ftp\\DefaultIcon");
  classes_.SetString("ftp\\shell\\open\\command", "", "C:\\Browser\\browser.exe \"%1\"");
  Run(ThisBuild());
  const RegValue kept = ReadRegValue(HKEY_LOCAL_MACHINE, kUninstall, "PreviousFtpCommand");
  ASSERT_TRUE(kept.found);
  EXPECT_EQ(kept.type, REG_SZ);
  EXPECT_EQ(kept.data, "C:\\Browser\\browser.exe \"%1\"");
  EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kUninstall, "PreviousFtpIcon").found);

  Run(ThisBuild());
  TempDir other;
  CreateRegistryEntries(ThisBuild(), other.str() + "\\", "C:\\WINDOWS\\", "", "", 0, log_,
                        journal_);
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, kUninstall, "PreviousFtpCommand").data,
            "C:\\Browser\\browser.exe \"%1\"");
  EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kUninstall, "PreviousFtpIcon").found);
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", ""),
            "\"" + other.str() + "\\Tarnlink.exe\" \"%1\"");
}

// Only plain text of at most 2,048 characters is kept to be put back: the
// uninstaller puts back nothing else.
TEST_F(Registration, OnlyPlainTextOfBoundedLengthIsKept) {
  const struct {
    DWORD type;
    std::string data;  // without the terminating zero
    bool kept;
  } rows[] = {
      {REG_SZ, std::string(2048, 'a'), true},
      {REG_SZ, "", true},
      {REG_SZ, std::string(2049, 'a'), false},
      {REG_EXPAND_SZ, "cmd.exe /c calc & %1", false},
      {REG_BINARY, "C:\\b.exe", false},
      {REG_SZ, "C:\\b.exe\t\"%1\"", false},
      {REG_SZ, std::string("C:\\b.exe\0 & calc", 16), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.data.substr(0, 40) + " of type " + std::to_string(row.type));
    TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kUninstall);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "", 0, row.type, reinterpret_cast<const BYTE*>(row.data.c_str()),
                   static_cast<DWORD>(row.data.size() + 1));
    RegCloseKey(key);
    Run(ThisBuild());
    const RegValue kept = ReadRegValue(HKEY_LOCAL_MACHINE, kUninstall, "PreviousFtpCommand");
    EXPECT_EQ(kept.found, row.kept);
    if (row.kept) {
      EXPECT_EQ(kept.data, row.data);
    }
  }
}

// Every key made and value written is in the journal, so that undoing it
// leaves the registry as it was: the product's keys gone, the ftp values and
// an earlier credentials value back with their types.
TEST_F(Registration, UndoPutsTheRegistryBackAsItWas) {
  classes_.SetString("ftp\\DefaultIcon", "", "old icon");
  classes_.SetString("ftp\\shell\\open\\command", "", "old command");
  TRegistry earlier(HKEY_CURRENT_USER);
  earlier.OpenKey(kCredentialsKey, true);
  earlier.WriteInteger("User", 7);
  earlier.CloseKey();
  TSetupControl s = ThisBuild();
  s.Custom = true;
  Run(s, "anne", "pw");
  ASSERT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kUninstall));
  EXPECT_EQ(journal_.Undo(), std::vector<std::string>{});
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kUninstall));
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kAppPaths));
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\DefaultIcon", ""), "old icon");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", ""), "old command");
  const RegValue user = ReadRegValue(HKEY_CURRENT_USER, kCredentialsKey, "User");
  EXPECT_EQ(user.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kCredentialsKey, "Pass").found);
  EXPECT_TRUE(journal_.Empty());
}

TEST_F(Registration, WithoutRegisterExtTheFtpKeysStayAsTheyWere) {
  classes_.SetString("ftp\\DefaultIcon", "", "old icon");
  classes_.SetString("ftp\\shell\\open\\command", "", "old command");
  TSetupControl s = ThisBuild();
  s.RegisterExt = false;
  Run(s);
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\DefaultIcon", ""), "old icon");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", ""), "old command");
  EXPECT_EQ(Log(), std::string("RegKey: ") + kAppPaths + "\r\n");
}

TEST_F(Registration, ASecondInstallationNamesTheNewLog) {
  Run(ThisBuild());
  TempDir other;
  CreateRegistryEntries(ThisBuild(), other.str() + "\\", "C:\\WINDOWS\\", "", "", 0, log_,
                        journal_);
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kUninstall, "UninstallString"),
            "\"C:\\WINDOWS\\untarn.exe\" " + other.str() + "\\install.log");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kAppPaths, "Path"), other.str());
}

TEST_F(Registration, UnwritableMachineKeysStopAtDisplayName) {
  classes_.SetString("ftp\\shell\\open\\command", "", "old command");
  {
    RegistryRootSandbox machine(HKEY_LOCAL_MACHINE, /*is_volatile=*/true);
    try {
      Run(ThisBuild());
      FAIL() << "no exception";
    } catch (const ERegistryException& e) {
      EXPECT_STREQ(e.what(), "Failed to set data for 'DisplayName'");
    }
  }
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", ""), "old command");
  EXPECT_EQ(Log(), "");
}

TEST_F(Registration, CustomStoresTheUserAndThePasswordProtectedForTheUser) {
  TSetupControl s = ThisBuild();
  s.Custom = true;
  const std::string password = "s3cr\xe9t pass";  // an ANSI character, as typed
  Run(s, "anne", password);
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kCredentialsKey, "User"), "anne");
  const RegValue pass = ReadRegValue(HKEY_CURRENT_USER, kCredentialsKey, "Pass");
  ASSERT_TRUE(pass.found);
  EXPECT_EQ(pass.type, REG_BINARY);
  EXPECT_EQ(pass.data.find(password), std::string::npos) << "the password is stored in the clear";

  DATA_BLOB in{static_cast<DWORD>(pass.data.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(pass.data.data()))};
  DATA_BLOB out{};
  ASSERT_TRUE(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.pbData), out.cbData), password);
  LocalFree(out.pbData);
  EXPECT_EQ(Log(), "RegKey: Software\\Halyard\r\n");

  // The product reads them back and tells only whether they are there.
  const tarnlink::StoredCredentials c = tarnlink::ReadStoredCredentials();
  EXPECT_TRUE(c.user_present);
  EXPECT_TRUE(c.password_readable);
  EXPECT_EQ(tarnlink::DescribeCredentials(c).find(password), std::string::npos);
}

TEST_F(Registration, ProductSeesAPasswordThatDoesNotUnprotect) {
  TRegistry reg(HKEY_CURRENT_USER);
  reg.OpenKey(kCredentialsKey, true);
  reg.WriteBinaryData("Pass", {1, 2, 3, 4});
  reg.CloseKey();
  const tarnlink::StoredCredentials c = tarnlink::ReadStoredCredentials();
  EXPECT_FALSE(c.user_present);
  EXPECT_TRUE(c.password_present);
  EXPECT_FALSE(c.password_readable);
}

TEST_F(Registration, UnwritableUserKeyStopsAtUser) {
  TSetupControl s = ThisBuild();
  s.Custom = true;
  RegistryRootSandbox user(HKEY_CURRENT_USER, /*is_volatile=*/true);
  try {
    Run(s, "anne", "pw");
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'User'");
  }
}

// Shell folders of a HKEY_CURRENT_USER of the test's own, in a temporary
// directory.
class Shortcuts : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"Start Menu", "SendTo", "Desktop"})
      folders_.SetString(kShellFolders, folder, (dir_.path() / folder).string());
    fs::create_directories(dir_.path() / "Tarnlink");
    WriteFileBytes(dir_.path() / "Tarnlink" / "Tarnlink.exe", BytesOf("MZ"));
    log_.Rewrite(dir_.str() + "\\install.log");
    shortcut_.Options = kShortcutOptions;
    journal_.WorkDirectory(dir_.str());
  }
  std::string Log() {
    log_.Close();
    return ReadText(dir_.str() + "\\install.log");
  }
  std::string Link(const char* folder) {
    return (dir_.path() / folder).string() + "\\Tarnlink.lnk";
  }

  TempDir dir_;
  std::string install_dir_ = dir_.str() + "\\Tarnlink\\";
  RegistryRootSandbox folders_{HKEY_CURRENT_USER};
  TTextFile log_;
  TShortcut shortcut_;
  TInstallJournal journal_;
  RecordingView view_;
  TFilePlacer placer_{journal_, view_};
};

TEST_F(Shortcuts, ThreeLinksInOrderEachLogged) {
  CreateShortcuts(ThisBuild(), install_dir_, shortcut_, log_, placer_);
  EXPECT_EQ(Log(), "CreateFile: " + Link("Start Menu\\Programs") + "\r\nCreateFile: " +
                       Link("SendTo") + "\r\nCreateFile: " + Link("Desktop") + "\r\n");
  for (const char* folder : {"Start Menu\\Programs", "SendTo", "Desktop"}) {
    const LinkFields f = ReadLink(Link(folder));
    EXPECT_EQ(f.target, install_dir_ + "Tarnlink.exe");
    EXPECT_EQ(f.description, "Tarnlink");
    EXPECT_EQ(f.work_dir, install_dir_);
    EXPECT_EQ(f.icon_path, "");
    EXPECT_EQ(f.icon_index, 0);
  }
}

// For all users: the Start menu and the desktop of all users (found below
// HKEY_LOCAL_MACHINE), SendTo the installing user's.
TEST_F(Shortcuts, CommonShortcutsGoIntoTheFoldersOfAllUsers) {
  RegistryRootSandbox machine{HKEY_LOCAL_MACHINE};
  for (const char* folder : {"Common Start Menu", "Common Desktop"})
    machine.SetString(kShellFolders, folder, (dir_.path() / folder).string());
  TSetupControl s = ThisBuild();
  s.CommonShortcuts = true;
  CreateShortcuts(s, install_dir_, shortcut_, log_, placer_);
  EXPECT_EQ(Log(), "CreateFile: " + Link("Common Start Menu\\Programs") + "\r\nCreateFile: " +
                       Link("SendTo") + "\r\nCreateFile: " + Link("Common Desktop") + "\r\n");
  for (const char* folder : {"Common Start Menu\\Programs", "Common Desktop"})
    EXPECT_EQ(ReadLink(Link(folder)).target, install_dir_ + "Tarnlink.exe") << folder;
  EXPECT_FALSE(fs::exists(dir_.path() / "Desktop"));
  EXPECT_FALSE(fs::exists(dir_.path() / "Start Menu"));
}

TEST_F(Shortcuts, OnlyTheFoldersAskedFor) {
  TSetupControl s = ThisBuild();
  s.ShortcutStartMenu = s.ShortcutDesktop = false;
  CreateShortcuts(s, install_dir_, shortcut_, log_, placer_);
  EXPECT_EQ(Log(), "CreateFile: " + Link("SendTo") + "\r\n");
  s.ShortcutSendTo = false;
  TTextFile none;
  none.Rewrite(dir_.str() + "\\none.log");
  CreateShortcuts(s, install_dir_, shortcut_, none, placer_);
  none.Close();
  EXPECT_EQ(ReadText(dir_.str() + "\\none.log"), "");
}

// A link that was there is kept aside and comes back; a new one and the
// folder made for it go; a link file that is a link to elsewhere is removed
// itself, and what it pointed at stays.
TEST_F(Shortcuts, UndoRemovesNewLinksAndPutsReplacedOnesBack) {
  fs::create_directories(dir_.path() / "SendTo");
  WriteFileBytes(Link("SendTo"), BytesOf("an earlier link"));
  CreateShortcuts(ThisBuild(), install_dir_, shortcut_, log_, placer_);
  EXPECT_EQ(ReadLink(Link("SendTo")).target, install_dir_ + "Tarnlink.exe");
  EXPECT_EQ(journal_.Undo(), std::vector<std::string>{});
  EXPECT_EQ(ReadFileBytes(Link("SendTo")), BytesOf("an earlier link"));
  EXPECT_FALSE(fs::exists(Link("Desktop")));
  EXPECT_FALSE(fs::exists(dir_.path() / "Start Menu"));  // made for the link, gone with it
  EXPECT_TRUE(fs::exists(dir_.path() / "SendTo"));
}

TEST_F(Shortcuts, AMissingShellFolderStopsAfterTheLinksMadeSoFar) {
  folders_.SetString(kShellFolders, "SendTo", "");
  try {
    CreateShortcuts(ThisBuild(), install_dir_, shortcut_, log_, placer_);
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "\"SendTo\" item not found in registry");
  }
  EXPECT_EQ(Log(), "CreateFile: " + Link("Start Menu\\Programs") + "\r\n");
  EXPECT_FALSE(fs::exists(Link("Desktop")));
}

}  // namespace
