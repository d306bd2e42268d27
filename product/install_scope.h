// Where an installation of each scope keeps what it writes, as the setup
// writes it and the uninstaller looks for it: a machine-wide one under
// HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT with the uninstaller in the
// Windows directory; a per-user one under HKEY_CURRENT_USER (the ftp keys in
// the user's own classes) with the uninstaller in the user's programs
// folder, %LOCALAPPDATA%\Programs\Common, beside the user's products: the
// user cannot write the Windows directory, and one copy there serves every
// installation of the product the user makes, as the Windows directory's does.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "product/product_identity.h"

// The root of the uninstall entry and the application path, and its name as
// reports show it.
HKEY EntryRoot(ProductScope scope);
std::string EntryRootName(ProductScope scope);

// Where the ftp protocol's keys are written: the root, the path below it
// that comes before "ftp\...", and the name reports show for both.
struct TClassesPlace {
  HKEY root;
  std::string prefix;
  std::string shown;
};
TClassesPlace ClassesPlace(ProductScope scope);

// The uninstall entry's record of the scope, and back; nothing for a text
// that names none.
const char* ScopeText(ProductScope scope);
std::optional<ProductScope> ScopeFromText(const std::string& text);

// The user's programs folder, %LOCALAPPDATA%\Programs, without a trailing
// backslash. Raises ERegistryException when the shell folder is unknown.
std::string UserProgramsDirectory();
// The directory the uninstaller is put into, with one trailing backslash.
std::string UninstallerDirectory(ProductScope scope);
