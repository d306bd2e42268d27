// The facts that name the product, shared by its setup program, the program
// itself and its uninstaller, so that what one writes the others find.
#pragma once

namespace product_facts {

inline constexpr char kName[] = "Tarnlink";  // its logs' AppName, its entries and shortcuts
inline constexpr char kVersion[] = "2.51";
inline constexpr char kPublisher[] = "Halyard";
inline constexpr char kExeName[] = "Tarnlink.exe";  // the program, in the installation directory
inline constexpr char kUninstallerName[] = "untarn.exe";  // in the Windows directory
inline constexpr char kSettingsFileName[] =
    "sites.ini";  // the user's sites, kept by a reinstallation
// The FTP credentials of the firm's build, below HKEY_CURRENT_USER.
inline constexpr char kCredentialsKey[] = "Software\\Halyard";
inline constexpr char kCredentialsUserValue[] = "User";
inline constexpr char kCredentialsPasswordValue[] = "Pass";

}  // namespace product_facts
