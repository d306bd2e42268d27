// Puts files where an installation writes them (the destination, the
// Windows directory, the shell folders) so that nothing outside is ever
// written and a failed or cancelled run can be put back:
//  - the file's directories, from the trusted one down, must be plain
//    directories: a link on the way is refused, missing ones are made;
//  - every step after that check (the copies, the removal, the directories
//    made, the rename into place) goes relative to the directories checked,
//    walked again by handles for MoveIntoPlace, never by the full name;
//  - a link in the file's own place is removed itself, never followed;
//  - a file that is replaced is copied into the work directory first (and,
//    when the user asked for backups, into Backup as well), then removed;
//  - the new file is made in the work directory and renamed into its place,
//    which replaces the entry itself;
//  - every change is recorded in the run's journal;
//  - where the system refuses (a file in use, access denied), the user is
//    told the file and the reason and asked to Retry or Cancel;
//  - a product file in use is first asked to close (when the product's own
//    program holds it, through the Restart Manager); the user may then also
//    have it replaced when Windows next starts: the old file stays as it is,
//    the new one waits beside it (install_layout::PendingReplacementPath)
//    and the system is told to rename it into place at its next start.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/path_guard.h"
#include "setup/install_journal.h"
#include "setup/install_view.h"

// A file that must not be written where the run would write it: outside its
// directory, through a link, or where a directory is.
TARN_EXCEPTION_CLASS(EUnsafeTarget, Exception);
// The system refuses to schedule a replacement for its next start (the
// rights to change HKEY_LOCAL_MACHINE are missing, say).
TARN_EXCEPTION_CLASS(EReplaceAtRestartRefused, Exception);

// What the question about a file in use offers, after its file and reason.
inline constexpr char kInUseChoices[] =
    "Close the programs that use it and click Retry, or click Replace at restart to have "
    "Windows put the new file in place when it next starts, or click Cancel to stop Setup; "
    "everything it changed is then put back.";

class TFilePlacer {
 public:
  TFilePlacer(TInstallJournal& journal, InstallView& view) : journal_(journal), view_(view) {}

  // Makes way for a new file at target below root, as above; with a backup
  // path, a file there is copied to it too (a file already at the backup
  // path is kept in the work directory). Returns whether a file was there.
  // With restart_allowed, a file in use may be left to be replaced when
  // Windows next starts (the user's or the view's choice).
  bool MakeWayFor(const TTrustedDirectory& root, const std::string& target,
                  const std::string& backup = {}, bool restart_allowed = false);
  // True between a MakeWayFor that left its target to the next start of
  // Windows and the MoveIntoPlace of that target.
  bool LeftForRestart() const { return at_restart_; }
  // Renames the file made in the work directory into target; replaced says
  // what MakeWayFor returned. A target left for the next start gets the file
  // beside it instead, scheduled to replace it then (raises
  // EReplaceAtRestartRefused when the system refuses).
  void MoveIntoPlace(const std::string& made, const std::string& target, bool replaced);
  // Makes a directory with its missing parents, asking Retry or Cancel when
  // that fails.
  void MakeDirectories(const std::string& dir);
  TInstallJournal& Journal() { return journal_; }
  // The product's program (a full path): a file it holds is asked to close
  // first.
  void SetOwnProgram(const std::string& program) { own_program_ = program; }
  // The files that are replaced when Windows next starts.
  const std::vector<std::string>& ReplacedAtRestart() const { return replaced_at_restart_; }

 private:
  // Runs op until it succeeds (returns no reason); each failure tells the
  // user what and why and asks Retry or Cancel. Cancel raises
  // ESetupCancelled.
  void Retrying(const std::string& what, const std::function<std::string()>& op);
  bool MakeWay(TGuardedTree& tree, const std::string& target, const std::string& backup,
               bool restart_allowed);
  void PlaceAtRestart(const std::string& made, TGuardedTree& tree, const std::string& target);
  // Copies an existing file into the work directory (saved is set to the
  // copy), records that and takes its read-only attribute off; empty when
  // done, otherwise why not.
  std::string Save(TGuardedTree& tree, const std::string& path, std::string& saved);

  TInstallJournal& journal_;
  InstallView& view_;
  // The directory MakeWayFor checked the last target's place in, for
  // MoveIntoPlace.
  std::string pending_target_;
  TTrustedDirectory pending_root_;
  bool at_restart_ = false;
  std::string own_program_;
  std::vector<std::string> replaced_at_restart_;
};

// The question about a file in use: its Retry, Replace at restart or Cancel.
std::string InUseQuestion(const std::string& target, const std::string& reason);
// The text of the Retry or Cancel question.
std::string RetryQuestion(const std::string& what, const std::string& reason);
