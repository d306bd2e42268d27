/*
 * Puts back stopped runs in up to two directories, the earlier installation's and then the
 * destination. Each report goes to the view line by line, and a file that could not be put back
 * does not end the run.
 */
#include "setup/unfinished_run.h"

#include "base/win_path.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "product/journal/stopped_run.h"
#include "setup/earlier_install.h"

void PutBackUnfinishedRuns(InstallView& view, const TSetupControl& settings,
                           const std::string& win_dir, const std::string& dest_dir,
                           TInstallJournal& journal) {
  const std::string windows = WithoutTrailingSeparators(win_dir, kBackslash);
  const std::string dest = CanonicalPath(dest_dir);
  std::string earlier =
      CanonicalPath(FindEarlierInstall(settings.ProgramName, settings.Scope).location);
  // One directory under both names is handled once; the emptied name is skipped in the loop.
  if (SameFileName(earlier, dest)) earlier.clear();
  // Noted before the loop, which may remove the directory; one that was missing from the start is
  // not made here.
  const bool dest_existed = DirectoryExists(dest_dir);
  for (const std::string& dir : {earlier, dest}) {
    if (dir.empty()) continue;
    const auto report = PutBackStoppedRun(settings, dir, windows, "");
    if (!report) continue;
    view.SetStatusText("Putting back what an earlier Setup left unfinished in " + dir);
    for (const std::string& f : report->failed) view.SetStatusText("Could not put back " + f);
    for (const std::string& r : report->refused) view.SetStatusText("Left alone " + r);
  }
  if (!dest_existed || DirectoryExists(dest_dir)) return;
  if (const auto not_made = journal.MakeDirectories(dest_dir))
    throw ECannotCreateDir("Setup cannot create the directory " + not_made->dir + ": " +
                           not_made->reason + ".");
}
