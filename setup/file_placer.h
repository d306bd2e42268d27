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
//    told the file and the reason and asked to Retry or Cancel.
#pragma once

#include <functional>
#include <string>

#include "platform/path_guard.h"
#include "setup/install_journal.h"
#include "setup/install_view.h"

// A file that must not be written where the run would write it: outside its
// directory, through a link, or where a directory is.
TARN_EXCEPTION_CLASS(EUnsafeTarget, Exception);

class TFilePlacer {
 public:
  TFilePlacer(TInstallJournal& journal, InstallView& view) : journal_(journal), view_(view) {}

  // Makes way for a new file at target below root, as above; with a backup
  // path, a file there is copied to it too (a file already at the backup
  // path is kept in the work directory). Returns whether a file was there.
  bool MakeWayFor(const TTrustedDirectory& root, const std::string& target,
                  const std::string& backup = {});
  // Renames the file made in the work directory into target; replaced says
  // what MakeWayFor returned.
  void MoveIntoPlace(const std::string& made, const std::string& target, bool replaced);
  // Makes a directory with its missing parents, asking Retry or Cancel when
  // that fails.
  void MakeDirectories(const std::string& dir);
  TInstallJournal& Journal() { return journal_; }

 private:
  // Runs op until it succeeds (returns no reason); each failure tells the
  // user what and why and asks Retry or Cancel. Cancel raises
  // ESetupCancelled.
  void Retrying(const std::string& what, const std::function<std::string()>& op);
  bool MakeWay(TGuardedTree& tree, const std::string& target, const std::string& backup);
  // Copies an existing file into the work directory and records that.
  void Save(TGuardedTree& tree, const std::string& path);

  TInstallJournal& journal_;
  InstallView& view_;
  // The directory MakeWayFor checked the last target's place in, for
  // MoveIntoPlace.
  std::string pending_target_;
  TTrustedDirectory pending_root_;
};

// The text of the Retry or Cancel question.
std::string RetryQuestion(const std::string& what, const std::string& reason);
