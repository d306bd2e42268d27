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
#pragma once

#include <functional>
#include <string>

// The canonical form of a full path on a drive: "." and ".." parts resolved,
// the trailing dots and blanks of each part dropped (as the system drops
// them), short 8.3 names of the parts that exist replaced by their long
// names, no trailing backslash but on a drive's root. Empty for anything
// else: relative, UNC and device paths, streams, wildcards, control
// characters.
//   "C:\P\T\..\T\a.txt"     -> "C:\P\T\a.txt"
//   "C:\P\T\a.txt. . "      -> "C:\P\T\a.txt"
//   "C:\P\LONGDI~1\a.txt"   -> "C:\P\Long Directory\a.txt"  (when it exists)
//   "C:\P\T\"               -> "C:\P\T"
//   "c:/P/T"                -> "c:\P\T"
//   "C:\..\.."              -> "C:\"
//   "T\a", "\\srv\s\a", "\\?\C:\a", "C:a", "C:\a.txt:s", "C:\a*", ""  -> ""
std::string CanonicalPath(const std::string& path);

// True when path lies strictly below dir; both canonical, the letters A to Z
// compared without regard to case.
//   ("C:\P\T\a", "C:\P\T") -> true     ("C:\P\Tx\a", "C:\P\T") -> false
//   ("C:\P\T", "C:\P\T")   -> false    ("C:\a", "C:\")         -> true
bool IsBelow(const std::string& path, const std::string& dir);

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
