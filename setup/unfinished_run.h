// A run of the setup that was stopped before it finished (killed, say)
// leaves its journal in its work directory; the next run puts that back
// before it installs anything, so that no half-made installation stays.
#pragma once

#include <string>

#include "setup/install_journal.h"
#include "setup/install_view.h"
#include "setup/setup_control.h"

// Puts back what a stopped run left in dest_dir or in the installation that
// the uninstall entry names, saying what it did through the view's status
// line. A destination that this removed (the stopped run made it) is made
// again and recorded in journal. win_dir ends in a backslash.
void PutBackUnfinishedRuns(InstallView& view, const TSetupControl& settings,
                           const std::string& win_dir, const std::string& dest_dir,
                           TInstallJournal& journal);
