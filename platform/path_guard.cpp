#include "platform/path_guard.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "compress/os_seam.h"
#include "compress/win_path.h"
#include "platform/files.h"

namespace {

bool IsDrivePath(const std::string& p) {
  const unsigned char letter = p.empty() ? 0 : static_cast<unsigned char>(p[0]);
  return p.size() >= 3 && ((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z') && p[1] == ':' &&
         (p[2] == '\\' || p[2] == '/');
}

bool HasForbiddenCharacter(const std::string& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || std::strchr("<>\"|?*", c) != nullptr) return true;
    if (c == ':' && i != 1) return true;  // a stream of the file, or a device
  }
  return false;
}

std::string FullPathName(const std::string& path) {
  DWORD n = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::string full(n, '\0');
  n = GetFullPathNameA(path.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return {};
  full.resize(n);
  return full;
}

// The long form of the longest leading part of the path that exists, with
// the rest (which does not exist, so has no short names) put back after it.
std::string LongPathName(const std::string& full) {
  std::string existing = full, rest;
  for (;;) {
    DWORD n = GetLongPathNameA(existing.c_str(), nullptr, 0);
    if (n != 0) {
      std::string long_name(n, '\0');
      n = GetLongPathNameA(existing.c_str(), long_name.data(), n);
      if (n != 0 && n < long_name.size()) {
        long_name.resize(n);
        return long_name + rest;
      }
    }
    const std::string parent = ParentDirectory(existing);
    if (parent.size() <= 2) return full;
    rest = existing.substr(parent.size()) + rest;
    existing = parent;
  }
}

// The parts of path below dir ("C:\P\T\a\b", "C:\P\T" -> {"a", "b"}).
std::vector<std::string> PartsBelow(const std::string& path, const std::string& dir) {
  std::vector<std::string> parts;
  size_t start = dir.size() + (dir.back() == '\\' ? 0 : 1);
  while (start < path.size()) {
    const size_t end = path.find('\\', start);
    parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// A file or directory opened without following a final link.
struct TOpened {
  THandle handle;
  DWORD error = 0;       // when the open failed
  DWORD attributes = 0;  // as the handle reports them, reparse point included
  std::string resolved;  // where the system finds it, as a drive path
};

std::string ResolvedPathOf(HANDLE h) {
  // Asked with a buffer: Wine's answer to a size query without one is 0.
  std::string s(MAX_PATH, '\0');
  for (int tries = 0; tries < 2; ++tries) {
    const DWORD n = GetFinalPathNameByHandleA(h, s.data(), static_cast<DWORD>(s.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return {};
    if (n < s.size()) {
      s.resize(n);
      if (s.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + s.substr(8);
      if (s.rfind("\\\\?\\", 0) == 0) return s.substr(4);
      return s;
    }
    s.assign(n, '\0');  // n counts the terminating zero too
  }
  return {};
}

TOpened OpenWithoutFollowing(const std::string& path, DWORD access, DWORD share) {
  TOpened o;
  o.handle = OpenFileHandle(path, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, share, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (!o.handle.valid()) {
    o.error = GetLastError();
    return o;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(o.handle.get(), &info)) {
    o.error = GetLastError();
    o.handle = THandle();
    return o;
  }
  // The handle does not always carry the reparse bit where the name does
  // (Wine marks links to directories in the name's attributes only).
  const DWORD by_name = GetFileAttributesA(path.c_str());
  o.attributes = info.dwFileAttributes |
                 (by_name != INVALID_FILE_ATTRIBUTES ? by_name & FILE_ATTRIBUTE_REPARSE_POINT : 0);
  o.resolved = ResolvedPathOf(o.handle.get());
  return o;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

TRemovalOutcome Outcome(TRemoval result, std::string reason = {}) {
  return {result, std::move(reason)};
}

TRemovalOutcome Failed(DWORD error) {
  return Outcome(TRemoval::kFailed, os::SystemErrorText(error));
}

// The directories from dir down to the parent of the path's last part, held
// open without delete sharing; where the walk stops, the outcome says why.
struct THeldParents {
  std::vector<THandle> held;
  std::string named;     // the parent as named below dir
  std::string resolved;  // and as the system resolves it
};

std::optional<TRemovalOutcome> HoldParents(const TTrustedDirectory& dir,
                                           const std::vector<std::string>& parts,
                                           THeldParents& parents) {
  TOpened top = OpenWithoutFollowing(dir.path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!top.handle.valid()) {
    if (IsMissing(top.error)) return Outcome(TRemoval::kAbsent);
    return Failed(top.error);
  }
  if (!SameFileName(top.resolved, dir.resolved))
    return Outcome(TRemoval::kRefused, dir.path + " is no longer the directory it was");
  parents.named = dir.path;
  parents.resolved = dir.resolved;
  parents.held.push_back(std::move(top.handle));
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string named = JoinPath(parents.named, parts[i]);
    TOpened o = OpenWithoutFollowing(named, 0, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (!o.handle.valid()) {
      if (IsMissing(o.error)) return Outcome(TRemoval::kAbsent);
      return Failed(o.error);
    }
    if (!(o.attributes & FILE_ATTRIBUTE_DIRECTORY)) return Outcome(TRemoval::kAbsent);
    const std::string expected = JoinPath(parents.resolved, parts[i]);
    if ((o.attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !SameFileName(o.resolved, expected))
      return Outcome(TRemoval::kRefused, "it is reached through the link " + named +
                                             (o.resolved.empty() ? "" : " to " + o.resolved));
    parents.named = named;
    parents.resolved = o.resolved;
    parents.held.push_back(std::move(o.handle));
  }
  return std::nullopt;
}

// Marks the held file or directory for deletion, closes it, and checks that
// its name is gone.
TRemovalOutcome DeleteHeld(TOpened& target, const std::string& named) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  if (!SetFileInformationByHandle(target.handle.get(), FileDispositionInfo, &disposition,
                                  sizeof disposition)) {
    const DWORD error = GetLastError();
    if (error == ERROR_DIR_NOT_EMPTY) return Outcome(TRemoval::kNotEmpty);
    return Failed(error);
  }
  target.handle = THandle();
  if (GetFileAttributesA(named.c_str()) != INVALID_FILE_ATTRIBUTES || !IsMissing(GetLastError()))
    return Outcome(TRemoval::kFailed, "it is still there after the system reported it removed");
  return Outcome(TRemoval::kRemoved);
}

// Puts a new empty file in place of the entry named (a link to a file that
// the system follows when it is opened): renaming over a name replaces the
// entry itself, never what a link there points at, where deleting or moving
// the link by its name would reach its target. dir is where named lies.
std::optional<TRemovalOutcome> ReplaceByEmptyFile(const std::string& dir,
                                                  const std::string& named) {
  static unsigned counter = 0;
  std::string temp;
  for (;;) {
    temp = JoinPath(dir, "~tarn" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++counter) + ".tmp");
    const THandle made = OpenFileHandle(temp, GENERIC_WRITE, 0, CREATE_NEW);
    if (made.valid()) break;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return Failed(GetLastError());
  }
  if (!MoveFileTo(temp, named, MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    DeleteFileAt(temp);
    return Failed(error);
  }
  return std::nullopt;
}

enum class TKind { kFile, kDirectory };

TRemovalOutcome RemoveBelow(const TTrustedDirectory& dir, const std::string& path, TKind kind,
                            const TFileCheck& check) {
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty()) return Outcome(TRemoval::kRefused, "it is not a full path on a drive");
  if (dir.path.empty() || dir.resolved.empty()) return Outcome(TRemoval::kAbsent);
  if (!IsBelow(canonical, dir.path))
    return Outcome(TRemoval::kRefused, "it lies outside " + dir.path);
  const std::vector<std::string> parts = PartsBelow(canonical, dir.path);
  THeldParents parents;
  if (auto stop = HoldParents(dir, parts, parents)) return *stop;

  const std::string named = JoinPath(parents.named, parts.back());
  const std::string expected = JoinPath(parents.resolved, parts.back());
  // Looked at first without the right to delete, so that the check may open
  // the file too; then opened again to delete it, and found unchanged.
  const DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  TOpened look = OpenWithoutFollowing(named, 0, share_all);
  if (!look.handle.valid()) {
    if (IsMissing(look.error)) return Outcome(TRemoval::kAbsent);
    return Failed(look.error);
  }
  // A link opened as itself resolves to its own name; one that resolves
  // elsewhere was followed, and deleting through it would hit its target. A
  // followed link to a file is put out of the way by renaming an empty file
  // over it; then that file goes.
  if (!SameFileName(look.resolved, expected)) {
    const std::string leads_to =
        "it is a link to " + (look.resolved.empty() ? "another place" : look.resolved);
    if (kind != TKind::kFile || (look.attributes & FILE_ATTRIBUTE_DIRECTORY) || check)
      return Outcome(TRemoval::kRefused, leads_to);
    look.handle = THandle();
    if (auto failed = ReplaceByEmptyFile(parents.named, named)) return *failed;
    look = OpenWithoutFollowing(named, 0, share_all);
    if (!look.handle.valid()) return Failed(look.error);
    if (!SameFileName(look.resolved, expected)) return Outcome(TRemoval::kRefused, leads_to);
  }
  const bool is_directory = (look.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool is_link = (look.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (kind == TKind::kFile && is_directory && !is_link)
    return Outcome(TRemoval::kRefused, "it is a directory");
  if (kind == TKind::kDirectory && !is_directory) return Outcome(TRemoval::kAbsent);
  if (kind == TKind::kDirectory && is_link)
    return Outcome(TRemoval::kRefused, "it is a link to another place");
  if (check) {
    std::string why_not = check(look.resolved);
    if (!why_not.empty()) return Outcome(TRemoval::kRefused, std::move(why_not));
  }
  look.handle = THandle();  // a file goes when its last handle is closed
  TOpened target = OpenWithoutFollowing(named, DELETE, share_all);
  if (!target.handle.valid()) {
    if (IsMissing(target.error)) return Outcome(TRemoval::kAbsent);
    return Failed(target.error);
  }
  if (!SameFileName(target.resolved, expected) || target.attributes != look.attributes)
    return Outcome(TRemoval::kRefused, "it changed while it was being removed");
  return DeleteHeld(target, named);
}

}  // namespace

std::string CanonicalPath(const std::string& path) {
  if (!IsDrivePath(path) || HasForbiddenCharacter(path)) return {};
  std::string full = FullPathName(path);
  if (!IsDrivePath(full) || HasForbiddenCharacter(full)) return {};
  full = LongPathName(full);
  return WithoutTrailingSeparators(full, kBackslash);
}

bool IsBelow(const std::string& path, const std::string& dir) {
  if (dir.empty()) return false;
  const std::string prefix = WithTrailingBackslash(dir);
  return path.size() > prefix.size() && SameFileName(path.substr(0, prefix.size()), prefix);
}

TTrustedDirectory LookUpDirectory(const std::string& path) {
  TTrustedDirectory dir;
  dir.path = CanonicalPath(path);
  if (dir.path.empty()) return dir;
  TOpened o =
      OpenWithoutFollowing(dir.path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (!o.handle.valid() || !(o.attributes & FILE_ATTRIBUTE_DIRECTORY)) return dir;
  dir.resolved = o.resolved;
  dir.is_link =
      (o.attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !SameFileName(o.resolved, dir.path);
  return dir;
}

TRemovalOutcome RemoveFileBelow(const TTrustedDirectory& dir, const std::string& path,
                                const TFileCheck& check) {
  return RemoveBelow(dir, path, TKind::kFile, check);
}

TRemovalOutcome RemoveDirectoryBelow(const TTrustedDirectory& dir, const std::string& path) {
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty() || !SameFileName(canonical, dir.path))
    return RemoveBelow(dir, path, TKind::kDirectory, nullptr);
  // The trusted directory itself.
  if (dir.resolved.empty()) return Outcome(TRemoval::kAbsent);
  if (dir.is_link) return Outcome(TRemoval::kRefused, "it is a link to " + dir.resolved);
  TOpened target = OpenWithoutFollowing(dir.path, DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (!target.handle.valid()) {
    if (IsMissing(target.error)) return Outcome(TRemoval::kAbsent);
    return Failed(target.error);
  }
  if ((target.attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      !SameFileName(target.resolved, dir.resolved))
    return Outcome(TRemoval::kRefused, dir.path + " is no longer the directory it was");
  return DeleteHeld(target, dir.path);
}

TPlaceState InspectBelow(const TTrustedDirectory& dir, const std::string& path) {
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty()) return {TPlace::kRefused, "it is not a full path on a drive"};
  if (dir.path.empty() || dir.resolved.empty()) return {TPlace::kMissing, {}};
  if (!IsBelow(canonical, dir.path)) return {TPlace::kRefused, "it lies outside " + dir.path};
  const std::vector<std::string> parts = PartsBelow(canonical, dir.path);
  THeldParents parents;
  if (auto stop = HoldParents(dir, parts, parents)) {
    if (stop->result == TRemoval::kAbsent) return {TPlace::kMissing, {}};
    return {TPlace::kRefused, stop->reason};
  }
  const std::string named = JoinPath(parents.named, parts.back());
  TOpened look =
      OpenWithoutFollowing(named, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (!look.handle.valid()) {
    if (IsMissing(look.error)) return {TPlace::kMissing, {}};
    return {TPlace::kRefused, os::SystemErrorText(look.error)};
  }
  const bool is_directory = (look.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!SameFileName(look.resolved, JoinPath(parents.resolved, parts.back()))) {
    if (is_directory) return {TPlace::kRefused, "it is a link to " + look.resolved};
    return {TPlace::kLinkToFile, "it is a link to " + look.resolved};
  }
  if (look.attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return is_directory ? TPlaceState{TPlace::kRefused, "it is a link to another place"}
                        : TPlaceState{TPlace::kLinkToFile, "it is a link"};
  return {is_directory ? TPlace::kDirectory : TPlace::kFile, {}};
}
