// Removing files and directories below a directory the program trusts (an
// installation's directory, a shell folder) so that nothing else can be
// reached. The names to remove come from a file others may have edited, and
// anything inside the directory may have been replaced by a link, so:
//  - a name is first put in its canonical form, the way the system itself
//    resolves it, and must then lie below the trusted directory;
//  - every directory from the trusted one down is opened without following a
//    link, must be a plain directory (no symbolic link, junction or other
//    reparse point), and must resolve to the place its name says; those
//    directories stay open, without delete sharing, until the removal is done,
//    so they cannot be swapped for links in between;
//  - the file itself is opened without following a final link and deleted
//    through that handle, so a link is removed itself, never its target. Where
//    the system opens a link's target anyway (Wine does for links to files),
//    the handle resolves elsewhere: an empty file is then renamed over the
//    name (which replaces the entry itself) and removed in its turn;
//  - afterwards the name is looked up again: a removal that the system
//    reported but did not carry out is a failure.
//
// Every step after the trusted directory is opened by its name goes through
// the handles of the directories already checked: each directory and file is
// opened relative to its held parent, by its single name, and removed, made
// or renamed through those handles; nothing is looked up by its full name
// again. (Wine opens relative to the held directory too, but follows a link
// to a directory when asked not to, names what it opened by a path it looks
// up apart, and deletes and renames by such names, checking for a deletion
// only that the name still leads to the same file: the walk therefore looks
// at each directory it holds by its name a few times more, so that one
// swapped for a link from outside Wine is refused. What stays open is Wine's
// own moment between that check and its unlink.)
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canonical_path.h"
#include "platform/files.h"

// A directory that paths are checked against: its canonical path, and the
// path the system resolves it to (the same unless it is itself a link, as a
// shell folder may be).
struct TTrustedDirectory {
  std::string path;      // canonical; empty when the name was not a full path
  std::string resolved;  // empty when it does not exist
  bool is_link = false;  // a reparse point, or resolved elsewhere than named
};
TTrustedDirectory LookUpDirectory(const std::string& path);

enum class TRemoval {
  kRemoved,
  kAbsent,    // nothing of that name (or not the kind asked for)
  kNotEmpty,  // a directory still holding something
  kRefused,   // not below the directory, or reached through a link
  kFailed,    // the system would not remove it
};
struct TRemovalOutcome {
  TRemoval result;
  std::string reason;  // for kRefused and kFailed, in words
  os::Status status;   // for kFailed: the system's failure that reason gives in words
};

// A last check on a file about to be removed, made while it is held open,
// given the path it resolves to: empty to go on, otherwise why not (the file
// is then refused with that reason).
using TFileCheck = std::function<std::string(const std::string& resolved_path)>;

// Removes the file at path (canonical or not) below dir, as described above.
TRemovalOutcome RemoveFileBelow(const TTrustedDirectory& dir, const std::string& path,
                                const TFileCheck& check = nullptr);
// Removes the directory at path when it is empty: one below dir, or dir
// itself (unless dir is a link).
TRemovalOutcome RemoveDirectoryBelow(const TTrustedDirectory& dir, const std::string& path);

// What lies at a path below dir, seen as the removals above see it, for a
// program that is about to write there.
enum class TPlace {
  kMissing,     // nothing of that name (or a missing directory on the way)
  kFile,        // a plain file
  kLinkToFile,  // a link that the system follows to a file (RemoveFileBelow removes it itself)
  kDirectory,
  kRefused,  // outside dir, or reached through a link: reason says which
};
struct TPlaceState {
  TPlace place;
  std::string reason;
};
TPlaceState InspectBelow(const TTrustedDirectory& dir, const std::string& path);

// A walk below a trusted directory that keeps each directory it has checked
// open (without delete sharing) until it goes, so that many paths below it
// cost one open per directory, and so that every step is taken relative to
// what was checked. The functions above each walk once with one of these.
class TGuardedTree {
 public:
  explicit TGuardedTree(const TTrustedDirectory& dir);
  ~TGuardedTree();
  TGuardedTree(const TGuardedTree&) = delete;
  TGuardedTree& operator=(const TGuardedTree&) = delete;
  const TTrustedDirectory& Directory() const { return dir_; }

  TRemovalOutcome RemoveFile(const std::string& path, const TFileCheck& check = nullptr);
  TRemovalOutcome RemoveDirectory(const std::string& path);
  TPlaceState Inspect(const std::string& path);
  // Removes a link at path itself, whatever it leads to (a directory
  // included), never its target; kAbsent when nothing is there, kRefused
  // when it is no link.
  TRemovalOutcome RemoveLink(const std::string& path);

  // Makes the directory at path below the trusted one with every missing
  // directory on the way, each relative to its checked parent and reported
  // to made as it is made. Nothing when all are there; otherwise the one
  // that cannot be made.
  std::optional<TDirectoryNotMade> MakeDirectories(
      const std::string& path, const std::function<void(const std::string&)>& made);
  // A file below the trusted directory, opened (or, with create, made new)
  // relative to its checked parent without following a final link; an
  // invalid handle when that fails or the file is reached elsewhere, with
  // the reason.
  struct TOpenedFile {
    THandle handle;
    std::string reason;
  };
  TOpenedFile OpenFile(const std::string& path, DWORD access, DWORD share, bool create);
  // Renames the held file (a handle opened with DELETE access) to path,
  // replacing a file there; empty on success, otherwise why not.
  std::string MoveInto(HANDLE file, const std::string& path);

 private:
  struct TNode;
  // The held directory of the path's first depth parts, or null and why not.
  const TNode* Held(const std::vector<std::string>& parts, size_t depth, TRemovalOutcome& stop);
  // The held parent of the path's last part.
  const TNode* Parent(const std::vector<std::string>& parts, TRemovalOutcome& stop);
  void Forget(const std::string& key);
  enum class TKind { kFile, kDirectory, kLink };
  TRemovalOutcome RemoveBelow(const std::string& path, TKind kind, const TFileCheck& check);

  TTrustedDirectory dir_;
  std::map<std::string, std::unique_ptr<TNode>> nodes_;  // by the parts' joined upper-case names
};
