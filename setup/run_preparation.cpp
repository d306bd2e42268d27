/*
 * Settles whether a run may begin, first against the version already installed, then against the
 * destination. False means that an answer declined; the problems it finds itself come out as
 * exceptions. The caller keeps the journal and has to undo it when making the destination fails.
 */
#include "setup/run_preparation.h"

#include "platform/files.h"
#include "setup/earlier_install.h"
#include "setup/installation_run.h"

std::string NewerVersionText(const TSetupControl& settings, const std::string& installed) {
  return settings.ProgramName + " " + installed +
         " is installed, a newer version than this setup's " + settings.Version;
}

bool PrepareRun(const TStringList& files, const TSetupControl& settings, const std::string& dest,
                TInstallJournal& journal, TPreparationAnswers& answers) {
  const TEarlierInstall earlier = FindEarlierInstall(settings.ProgramName, settings.Scope);
  // Installed 2.1 against this setup's 2.0 asks; an equal, older or unknown version goes on
  // unasked.
  if (earlier.found && !earlier.version.empty() &&
      CompareVersions(earlier.version, settings.Version) > 0 &&
      !answers.InstallOverNewer(earlier.version))
    return false;
  const std::string problem = DestinationProblem(files, dest);
  if (!problem.empty()) throw EDestinationUnusable(problem);
  if (!DirectoryExists(dest)) {
    if (!answers.MakeMissingDestination(dest)) return false;
    if (const auto not_made = journal.MakeDirectories(dest))
      throw EDestinationNotMade("Setup cannot create the directory " + not_made->dir + ": " +
                                not_made->reason + ".");
  }
  return true;
}
