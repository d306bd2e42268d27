// A setup of the product that was stopped before it finished (killed, say)
// leaves its journal in the installation's work directory. The uninstaller
// puts that run back before it reads the install log, which a stopped first
// installation never put in place: when that leaves no uninstall entry,
// nothing of the product is left and the removal is done.
#pragma once

#include "product/uninstall/uninstaller.h"

struct TStoppedSetup {
  bool entry_left = true;  // the uninstall entry is still there: the removal goes on
  UninstallReport report;  // what putting back did
};

// Puts back the stopped run in installation's directory, if there is one;
// installation then names the installation the entry names afterwards.
// Raises ESetupStillRunning (product/journal/journal_file.h) while a setup
// runs there, and what LocateInstallation raises for the entry afterwards.
TStoppedSetup PutBackStoppedSetup(const ProductFacts& product, Installation& installation,
                                  const UninstallerPlace& place);

// The report of a removal after the one of putting back, in one.
UninstallReport Joined(const UninstallReport& put_back, UninstallReport removal);
