// The product's file associations and the registry values of the packager's
// own (product/packager_values.h), written after the uninstall entry. Each
// value the setup is about to replace is kept first in the uninstall entry
// (where it is one the uninstaller may write back: plain text or a number),
// so that the uninstaller can put it back; a value that already holds what
// an earlier installation of the product wrote keeps what that one kept.
// Every key made and value written goes through the journal, so that a run
// that fails or is stopped puts them back too.
#pragma once

#include <windows.h>

#include <string>

#include "setup/install_journal.h"
#include "setup/setup_control.h"

// install_dir ends in a backslash; earlier_dir is the directory of the
// installation the system knew before this run (empty: none). Raises
// ERegistryException when a key cannot be made or a value written.
void WritePackagerRegistry(const TSetupControl& settings, const std::string& install_dir,
                           const std::string& earlier_dir, HKEY classes_hive,
                           TInstallJournal& journal);
