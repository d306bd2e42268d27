// Who an installation is for: the scope chosen from the product's scope,
// the command line's two switches and the account the setup runs as; where
// each scope keeps its entry, its ftp keys and its uninstaller; and what the
// process's token says under Wine.
#include "product/install_scope.h"

#include <gtest/gtest.h>

#include "platform/elevation.h"
#include "setup/command_line.h"
#include "setup/install_scope_choice.h"
#include "shell/shell_folder.h"

namespace {

constexpr ProductScope kMachine = ProductScope::kMachine;
constexpr ProductScope kUser = ProductScope::kUser;
constexpr ProductScope kEither = ProductScope::kEither;

TEST(ChooseScope, FromTheProductTheSwitchesAndTheAccount) {
  const struct {
    ProductScope product;
    const char* tail;
    bool system;
    ProductScope scope;
    bool common_shortcuts, send_to;
  } rows[] = {
      // An interactive machine-wide installation keeps the user's folders.
      {kMachine, "", false, kMachine, false, true},
      {kMachine, "/S", false, kMachine, false, true},
      // For all users: the common Start menu and desktop, SendTo the user's.
      {kMachine, "/ALLUSERS", false, kMachine, true, true},
      // The local system account: the common folders, and no SendTo, whose
      // only folder would be the system account's own.
      {kMachine, "/S", true, kMachine, true, false},
      {kMachine, "/S /allusers", true, kMachine, true, false},
      {kEither, "", false, kMachine, false, true},
      {kEither, "/ALLUSERS", false, kMachine, true, true},
      {kEither, "/S /CURRENTUSER", false, kUser, false, true},
      // One user: the user's folders, whoever runs it.
      {kEither, "/currentuser", true, kUser, false, true},
      {kUser, "", false, kUser, false, true},
      {kUser, "/S /CURRENTUSER", false, kUser, false, true},
      {kUser, "/S", true, kUser, false, true},
  };
  for (const auto& row : rows) {
    TSetupControl settings;
    settings.ProgramName = "Tarnlink";
    settings.Scope = row.product;
    const TScopeChoice c = ChooseScope(settings, ParseSetupCommandLine(row.tail), row.system);
    const std::string id = std::string(row.tail) + " scope " +
                           std::to_string(static_cast<int>(row.product)) +
                           (row.system ? " as system" : "");
    EXPECT_EQ(c.scope, row.scope) << id;
    EXPECT_EQ(c.common_shortcuts, row.common_shortcuts) << id;
    EXPECT_EQ(c.send_to_allowed, row.send_to) << id;
    // A machine-wide installation without the rights raises itself first;
    // a per-user one never does.
    EXPECT_EQ(NeedsElevation(c, false), row.scope == kMachine) << id;
    EXPECT_FALSE(NeedsElevation(c, true)) << id;
  }
}

TEST(ChooseScope, SwitchesTheProductDoesNotAllowAreRefused) {
  const struct {
    ProductScope product;
    const char* tail;
    const char* message;
  } rows[] = {
      {kMachine, "/S /CURRENTUSER",
       "Tarnlink is installed for every user of the computer only: /CURRENTUSER cannot be used."},
      {kUser, "/ALLUSERS",
       "Tarnlink is installed for each user on their own only: /ALLUSERS cannot be used."},
      {kEither, "/ALLUSERS /CURRENTUSER",
       "/ALLUSERS and /CURRENTUSER cannot go together: an installation is either for every user "
       "or for you alone."},
  };
  for (const auto& row : rows) {
    TSetupControl settings;
    settings.ProgramName = "Tarnlink";
    settings.Scope = row.product;
    try {
      ChooseScope(settings, ParseSetupCommandLine(row.tail), false);
      ADD_FAILURE() << row.tail << ": no exception";
    } catch (const EInvalidCommandLine& e) {
      EXPECT_STREQ(e.what(), row.message) << row.tail;
    }
  }
}

TEST(ChooseScope, TheSwitchesTakeNoValue) {
  for (const char* tail : {"/ALLUSERS=1", "/CURRENTUSER=yes"}) {
    try {
      ParseSetupCommandLine(tail);
      ADD_FAILURE() << tail << ": no exception";
    } catch (const EInvalidCommandLine& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(tail).substr(0, std::string(tail).find('=')) + " takes no value.");
    }
  }
}

// A per-user run's settings: the user's scope and programs folder.
TEST(ApplyScopeChoice, APerUserRunInstallsIntoTheUsersProgramsFolder) {
  TSetupControl settings;
  settings.ProgramName = "Tarnlink";
  settings.TargetPath = "C:\\Program Files\\Tarnlink";
  settings.Scope = kEither;
  settings.ShortcutSendTo = true;
  ApplyScopeChoice(settings, {kUser, false, true});
  EXPECT_EQ(settings.Scope, kUser);
  EXPECT_EQ(settings.TargetPath, GetShellFolder("Local AppData") + "\\Programs\\Tarnlink");
  EXPECT_TRUE(settings.ShortcutSendTo);
  TSetupControl machine = settings;
  machine.TargetPath = "C:\\Program Files\\Tarnlink";
  ApplyScopeChoice(machine, {kMachine, true, false});
  EXPECT_EQ(machine.TargetPath, "C:\\Program Files\\Tarnlink");
  EXPECT_TRUE(machine.CommonShortcuts);
  EXPECT_FALSE(machine.ShortcutSendTo);
}

TEST(InstallScope, RootsAndPlacesOfEachScope) {
  EXPECT_EQ(EntryRoot(kMachine), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(EntryRoot(kUser), HKEY_CURRENT_USER);
  EXPECT_EQ(EntryRootName(kUser), "HKEY_CURRENT_USER");
  EXPECT_EQ(ClassesPlace(kMachine).root, HKEY_CLASSES_ROOT);
  EXPECT_EQ(ClassesPlace(kMachine).prefix, "");
  EXPECT_EQ(ClassesPlace(kUser).root, HKEY_CURRENT_USER);
  EXPECT_EQ(ClassesPlace(kUser).prefix, "Software\\Classes\\");
  EXPECT_EQ(ClassesPlace(kUser).shown, "HKEY_CURRENT_USER\\Software\\Classes\\");
  for (const ProductScope s : {kMachine, kUser}) EXPECT_EQ(ScopeFromText(ScopeText(s)), s);
  EXPECT_EQ(ScopeFromText("Machine"), std::nullopt);
  EXPECT_EQ(ScopeFromText(""), std::nullopt);
  EXPECT_EQ(UninstallerDirectory(kUser), GetShellFolder("Local AppData") + "\\Programs\\Common\\");
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_EQ(UninstallerDirectory(kMachine), std::string(windows) + "\\");
}

// A machine-wide installation's shortcuts may be in either kind of folder;
// a per-user one's only in the user's.
TEST(InstallScope, TheFoldersAnInstallationMayHaveUsed) {
  ProductFacts p;
  p.ShortcutStartMenu = p.ShortcutSendTo = p.ShortcutDesktop = true;
  using V = std::vector<std::string>;
  EXPECT_EQ(p.PossibleShortcutFolders(kUser), (V{"Start Menu\\Programs", "SendTo", "Desktop"}));
  EXPECT_EQ(p.PossibleShortcutFolders(kMachine),
            (V{"Start Menu\\Programs", "SendTo", "Desktop", "Common Start Menu\\Programs",
               "Common Desktop"}));
  p.CommonShortcuts = true;
  EXPECT_EQ(p.ShortcutFolders(), (V{"Common Start Menu\\Programs", "SendTo", "Common Desktop"}));
}

// Wine runs every program as an administrator without a split token, and
// never as the local system account: a machine-wide setup under Wine does
// not raise itself.
TEST(Elevation, WhatWinesTokenSays) {
  EXPECT_FALSE(RunningAsLocalSystem());
  EXPECT_TRUE(RunningElevated());
}

}  // namespace
