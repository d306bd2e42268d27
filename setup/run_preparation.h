// The decisions before an installation run, the same for the wizard and the
// silent run: a newer version installed (the front end says whether to go
// on), the destination checked against the archive's files, and a missing
// destination made (when the front end agrees) and recorded in the run's
// journal. The wizard answers with its questions, the silent run with its
// options.
#pragma once

#include <string>

#include "base/exceptions.h"
#include "compress/string_list.h"
#include "platform/files.h"
#include "setup/install_journal.h"
#include "setup/setup_control.h"

// The destination cannot be used: a file, or too long for the archive's files.
TARN_EXCEPTION_CLASS(EDestinationUnusable, Exception);
// A directory of the destination cannot be made: which, and why.
TARN_EXCEPTION_CLASS(EDestinationNotMade, ECannotCreateDir);

// What the front end answers at the decisions that are its to take.
class TPreparationAnswers {
 public:
  virtual ~TPreparationAnswers() = default;
  // The product is installed in a newer version: whether to install over it.
  virtual bool InstallOverNewer(const std::string& installed_version) = 0;
  // The destination does not exist: whether to make it.
  virtual bool MakeMissingDestination(const std::string& dir) = 0;
};

// The text that says a newer version is installed.
std::string NewerVersionText(const TSetupControl& settings, const std::string& installed);

// Takes the decisions in that order for a run of the archive's files (as
// CheckSetupArchive lists them) into dest. False when an answer declines;
// raises EDestinationUnusable, or EDestinationNotMade (what was made is in
// the journal); an empty dest raises ECannotCreateDir.
bool PrepareRun(const TStringList& files, const TSetupControl& settings, const std::string& dest,
                TInstallJournal& journal, TPreparationAnswers& answers);
