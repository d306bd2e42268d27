// A product as every program built for it knows it, fixed when they are built
// from its description: the generated product/product_facts.h holds this
// build's as product_facts::ThisProduct(). The setup program is configured by
// it (TSetupControl); the uninstaller, and the replay of a stopped setup,
// check what a file tells them against it: only what these facts name is
// ever removed or put back by a program that takes its orders from a file.
#pragma once

#include <string>
#include <vector>

#include "product/install_layout.h"
#include "product/packager_values.h"

// Who a product is installed for: the whole machine (the uninstall entry and
// application path under HKEY_LOCAL_MACHINE, the uninstaller in the Windows
// directory, administrator rights needed), one user (all of it in the user's
// own places, no rights needed), or either, as the setup is asked.
enum class ProductScope { kMachine, kUser, kEither };

struct ProductFacts {
  std::string ProgramName;  // captions, texts, uninstall entry, shortcut names, the log's AppName
  std::string CaptionName;  // the large caption on the setup's main window
  std::string TargetPath;   // the default destination directory
  std::string ExeName;   // the product's program in the installation directory, its App Paths key
  std::string HelpFile;  // the product's help file (not read by any step)
  std::string Uninstaller;  // the product's uninstaller, in the Windows directory
  bool Custom = false;      // ask for the firm's FTP credentials and store them
  bool ShortcutDesktop = false;
  bool ShortcutSendTo = false;
  bool ShortcutStartMenu = false;
  bool RegisterExt = false;            // point the ftp protocol at the product
  std::string Version;                 // in the uninstall entry, and for the version guard
  std::string Publisher;               // in the uninstall entry
  std::string SettingsFile;            // the user's settings, kept by a reinstallation; empty: none
  std::vector<std::string> MadeFiles;  // made by the program itself, removed by the uninstaller
  std::string FirmName;                // named on the credentials page
  std::string CredentialsKey;          // below HKEY_CURRENT_USER; empty when there are none
  bool HasLicense = false;  // a license page after the welcome page (the resource LICENSE)
  std::vector<TFileAssociation> Associations;  // file name extensions the product opens
  std::vector<TPackagerValue> RegistryValues;  // registry values of the packager's own
  // As built; the setup narrows kEither to the scope of its run.
  ProductScope Scope = ProductScope::kMachine;
  // The setup's choice for its run: the Start menu and desktop shortcuts in
  // the folders of all users rather than the installing user's.
  bool CommonShortcuts = false;

  // The shell folders its shortcuts are made in, in the order they are made.
  std::vector<std::string> ShortcutFolders() const {
    return FoldersOf(CommonShortcuts, ShortcutSendTo);
  }
  // Every folder an installation of the scope may have made its shortcuts
  // in: a machine-wide one in the user's folders or in those of all users.
  std::vector<std::string> PossibleShortcutFolders(ProductScope installed) const {
    std::vector<std::string> folders = FoldersOf(false, ShortcutSendTo);
    if (installed != ProductScope::kMachine) return folders;
    for (const std::string& f : FoldersOf(true, false)) folders.push_back(f);
    return folders;
  }

 private:
  // The folders of the shortcuts asked for, the Start menu's and the
  // desktop's those of all users when common, Send To only when send_to.
  std::vector<std::string> FoldersOf(bool common, bool send_to) const {
    using namespace install_layout;
    std::vector<std::string> folders;
    if (ShortcutStartMenu)
      folders.push_back(common ? kCommonStartMenuProgramsFolder : kStartMenuProgramsFolder);
    if (send_to) folders.push_back(kSendToFolder);
    if (ShortcutDesktop) folders.push_back(common ? kCommonDesktopFolder : kDesktopFolder);
    return folders;
  }
};
