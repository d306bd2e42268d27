// Putting back a setup run that was stopped before it finished (killed,
// say), from the journal it left in its work directory: the next setup run
// does it before it installs, the product's uninstaller before it reads the
// install log.
#pragma once

#include <optional>
#include <string>

#include "product/journal/journal_file.h"
#include "product/journal/put_back.h"
#include "product/product_identity.h"

// Puts back the run that a setup stopped before it finished left in the
// installation directory install_dir (canonical), as its journal there
// records it, the last change first, and removes the work directory. Nothing
// in the journal is trusted beyond the product's facts: files only below
// install_dir (reached without a link, see platform/path_guard.h), the
// product's uninstaller by its name in the Windows directory (put back from
// a copy never, removed when Windows next starts when it is self_path), the
// product's shortcuts only as shell links to its program in install_dir,
// saved copies only from the work directory, registry keys and values only
// the product's own, and an earlier value only of the type and shape the
// setup writes there. What a record names beyond that is refused and
// reported. Nothing when no journal is there; a damaged journal is refused
// as a whole (and deleted). Raises ESetupStillRunning.
std::optional<TPutBackReport> PutBackStoppedRun(const ProductFacts& product,
                                                const std::string& install_dir,
                                                const std::string& win_dir,
                                                const std::string& self_path);
