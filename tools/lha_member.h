// What x, t, p and l do with an LHA archive's members beyond what they do
// for ours: expanding with the member's method and checking its CRC-16,
// the Unix time and permissions of a file written, directories and
// symbolic links made rather than written, and the listing's columns.
#pragma once

#include <string>
#include <vector>

class HeldDirectories;
class ProgressBar;
class SysFile;
class TStream;
struct ArchiveMember;
struct ArchiverOptions;

// Expands the member into out through a reading of the archive of its own
// and checks the CRC-16 of what came out: raises the engine's errors
// (EBadChecksum for a CRC that differs), ELhaUnsupportedMethod for a method
// not read here, ETooLarge for sizes past 2 GiB.
void ExpandLhaMember(const std::string& archive, const ArchiveMember& m, const ArchiverOptions& opt,
                     TStream& out, ProgressBar& bar);

// A member that x makes (a directory, a symbolic link) rather than writes,
// and that t and p pass over.
bool IsMadeNotWritten(const ArchiveMember& m);
// Makes the directory member (its directories too), as x's held
// directories make them, never through a link.
void MakeLhaDirectory(HeldDirectories& dirs, const ArchiveMember& m);
// A directory member's time and, where the header carries them, its
// permissions, set through the held directories, never through a link; a
// time or mode the system refuses is left, as for a file. Set once
// everything below it is written (writing there would change the time
// again), the deepest first: a directory that may not be written or entered
// is so only when nothing below it is left to do.
void SetLhaDirectoryProperties(HeldDirectories& dirs, const ArchiveMember& m);
void OrderDeepestFirst(std::vector<const ArchiveMember*>& directories);
// Makes the link member name, in its held directory, pointing at its target
// as stored: with replace, whatever file or link is at name is replaced,
// never followed; without it, something there is an error (EFileExists).
// False when kept (keep and something there).
bool MakeLhaLink(HeldDirectories& dirs, const ArchiveMember& m, const std::string& target_path,
                 bool replace, bool keep);

// The file's last-write time (UTC, whole seconds) and, where the header
// carries them, its Unix permissions (rwx bits only).
void SetLhaFileProperties(SysFile& file, const ArchiveMember& m);

// l's columns for an LHA member: its method ("lh5"), date and time (local,
// to the second), CRC-16, what follows the name ("/" for a directory,
// " -> target" for a link), and for -v its owner as "user/group": the names
// where the header has them, else the ids ("1000/100"), "-" for what it
// lacks, and "-" alone for a header without an owner.
struct LhaColumns {
  std::string method, date, checksum, name_suffix, owner;
};
LhaColumns LhaColumnsOf(const ArchiveMember& m);
