// The product's file associations and the registry values of the packager's
// own, as its description gives them, and what the setup makes of them: the
// keys and values it writes, with "{app}" replaced by the installation
// directory. The setup writes them, the uninstaller removes each only while
// it still holds what the setup wrote, and both reach the same names through
// this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file name extension opened by the product: ".qnote" with the ProgID
// "quillnote.qnote", whose description, icon and open command the setup
// writes below the classes of a hive.
struct TFileAssociation {
  std::string Extension;    // ".qnote"
  std::string ProgID;       // "quillnote.qnote"
  std::string Description;  // the ProgID's default value, as the shell shows the type
  std::string Icon;         // "Quillnote.exe,0": a file of the product and an icon's index
  std::string Command;      // "\"{app}\\Quillnote.exe\" \"%1\""
};

enum class TValueRoot { kMachine, kUser };                  // HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER
enum class TValueType { kString, kExpandString, kNumber };  // REG_SZ, REG_EXPAND_SZ, REG_DWORD

// A registry value of the packager's own: always below Software, never in a
// key of the system's or the setup's own (the description's reader refuses
// those).
struct TPackagerValue {
  TValueRoot Root = TValueRoot::kMachine;
  std::string Key;   // "Software\\Harrow Lane\\Quillnote"
  std::string Name;  // empty: the key's default value
  TValueType Type = TValueType::kString;
  std::string Data;  // a number in decimal for kNumber; may hold "{app}"
};

namespace packager_values {

// The placeholder for the installation directory (without its trailing
// backslash), replaced wherever it stands.
inline constexpr char kAppPlaceholder[] = "{app}";

// The classes of a hive, where associations go: HKLM's for a machine-wide
// installation, HKCU's for a user's own.
inline constexpr char kClassesKey[] = "Software\\Classes";
inline constexpr char kDefaultIconKey[] = "DefaultIcon";
inline constexpr char kOpenCommandKey[] = "shell\\open\\command";

// The text with every "{app}" replaced by the directory (no trailing
// backslash).
inline std::string WithAppDirectory(const std::string& text, const std::string& app_dir) {
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(kAppPlaceholder, start)) != std::string::npos;
       start = at + sizeof kAppPlaceholder - 1)
    out += text.substr(start, at - start) + app_dir;
  return out + text.substr(start);
}

inline std::string ExtensionKey(const TFileAssociation& a) {
  return std::string(kClassesKey) + "\\" + a.Extension;
}
inline std::string ProgIDKey(const TFileAssociation& a) {
  return std::string(kClassesKey) + "\\" + a.ProgID;
}
inline std::string IconKey(const TFileAssociation& a) {
  return ProgIDKey(a) + "\\" + kDefaultIconKey;
}
inline std::string CommandKey(const TFileAssociation& a) {
  return ProgIDKey(a) + "\\" + kOpenCommandKey;
}
// The icon's file in the installation directory, and its index.
inline std::string IconData(const TFileAssociation& a, const std::string& app_dir) {
  return app_dir + "\\" + a.Icon;
}

// The names under which the uninstall entry keeps what the setup found
// before it wrote: the extension's earlier class, and a packager's value's
// earlier data, type and all.
inline std::string PreviousClassValue(const TFileAssociation& a) {
  return "PreviousClass " + a.Extension;
}
inline std::string RootName(TValueRoot root) {
  return root == TValueRoot::kMachine ? "HKLM" : "HKCU";
}
inline std::string PreviousValueName(const TPackagerValue& v) {
  return "PreviousValue " + RootName(v.Root) + "\\" + v.Key + "\\" + v.Name;
}

}  // namespace packager_values
