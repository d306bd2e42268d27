#include "platform/path_guard.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/os_seam.h"
#include "base/win_path.h"
#include "platform/files.h"
#include "platform/relative_files.h"

namespace {

// The parts of path below dir ("C:\P\T\a\b", "C:\P\T" -> {"a", "b"}).
std::vector<std::string> PartsBelow(const std::string& path, const std::string& dir) {
  std::vector<std::string> parts;
  const size_t below = std::min(WithTrailingBackslash(dir).size(), path.size());
  for (const std::string_view part : PathNames(std::string_view(path).substr(below), kBackslash))
    parts.emplace_back(part);
  return parts;
}

TRemovalOutcome Outcome(TRemoval result, std::string reason = {}) {
  return {result, std::move(reason), {}};
}

TRemovalOutcome Failed(const os::Status& status) {
  return {TRemoval::kFailed, status.message(), status};
}

// A name free of anything that would make a relative open reach elsewhere.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string::npos;
}

// Marks the held file or directory for deletion and closes it, which
// deletes it; the outcome when the system refuses.
std::optional<TRemovalOutcome> DeleteOnClose(TOpened& target) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  if (!SetFileInformationByHandle(target.handle.get(), FileDispositionInfo, &disposition,
                                  sizeof disposition)) {
    const os::Status refused = os::LastError();
    if (refused.code() == ERROR_DIR_NOT_EMPTY) return Outcome(TRemoval::kNotEmpty);
    return Failed(refused);
  }
  target.handle = THandle();
  return std::nullopt;
}

// Deletes the held file or directory and checks, relative to its parent,
// that its name is gone.
TRemovalOutcome DeleteHeld(TOpened& target, HANDLE parent, const std::string& name) {
  if (auto refused = DeleteOnClose(target)) return *refused;
  const TOpened again = OpenRelative(parent, name, 0, kShareAll);
  if (again.handle.valid() || !again.status.not_found())
    return Outcome(TRemoval::kFailed, "it is still there after the system reported it removed");
  return Outcome(TRemoval::kRemoved);
}

// Whether a file that resolves elsewhere than its name was reached through a
// link in its own place, as opposed to a directory on the way swapped for a
// link since it was checked: then what it resolves to is that very file.
// (Looked up by the name it resolves to, which only reads.)
bool LeadsTo(const TOpened& look) {
  if (look.resolved.empty()) return false;
  const TOpened target = OpenWithoutFollowing(look.resolved, 0, kShareAll);
  return target.handle.valid() && target.id == look.id && target.volume == look.volume;
}

// Whether the directory opened relative to its parent is the one its name
// leads to, looked at a few more times by that name. Wine follows a link to
// a directory even when asked not to, and names what it opened by a path it
// looks up separately: a name swapped for a link from outside could
// otherwise have the walk hold the link's target under the directory's
// name. (Where the system opens links as themselves, the first look holds.)
bool NamedAgain(const TOpened& o) {
  for (int look = 0; look < 5; ++look) {
    const TOpened again = OpenWithoutFollowing(o.resolved, 0, kShareAll);
    if (!again.handle.valid() || again.id != o.id || again.volume != o.volume ||
        (again.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      return false;
  }
  return true;
}

// Removes an empty file of ours from the held directory. Wine deletes by the
// name the file was reached by, and not while that name leads elsewhere
// (a directory on the way swapped for a link), so it is tried a few times,
// each through a new handle.
void DropTemporary(HANDLE parent, const std::string& temp) {
  for (int tries = 0; tries < 8; ++tries) {
    TOpened o = OpenRelative(parent, temp, DELETE, kShareAll);
    if (!o.handle.valid() || DeleteHeld(o, parent, temp).result == TRemoval::kRemoved) return;
    Sleep(1);
  }
}

// Puts a new empty file in place of the entry named (a link to a file that
// the system follows when it is opened): renaming over a name replaces the
// entry itself, never what a link there points at, where deleting or moving
// the link by its name would reach its target. The file is made relative to
// the held parent, under a name nobody can foresee.
std::optional<TRemovalOutcome> ReplaceByEmptyFile(HANDLE parent, const std::string& parent_resolved,
                                                  const std::string& name) {
  static unsigned counter = 0;
  TOpened made;
  std::string temp;
  for (;;) {
    temp = "~tarn" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + "-" +
           std::to_string(GetTickCount64() ^ reinterpret_cast<uintptr_t>(&made)) + ".tmp";
    made = OpenRelative(parent, temp, DELETE, kShareAll, true);
    if (made.handle.valid()) break;
    if (made.status.code() != ERROR_FILE_EXISTS && made.status.code() != ERROR_ALREADY_EXISTS)
      return Failed(made.status);
  }
  if (!SameFileName(made.resolved, JoinPath(parent_resolved, temp))) {
    made.handle = THandle();
    DropTemporary(parent, temp);
    return Outcome(TRemoval::kRefused, "it changed while it was being removed");
  }
  if (const os::Status renamed = RenameRelative(made.handle.get(), parent, name); !renamed) {
    made.handle = THandle();
    DropTemporary(parent, temp);
    return Failed(renamed);
  }
  return std::nullopt;
}

std::string Joined(const std::vector<std::string>& parts, size_t count) {
  std::string key;
  for (size_t i = 0; i < count; ++i) key = JoinPath(key, UpperAZ(parts[i]));
  return key;
}

}  // namespace

TTrustedDirectory LookUpDirectory(const std::string& path) {
  TTrustedDirectory dir;
  dir.path = CanonicalPath(path);
  if (dir.path.empty()) return dir;
  TOpened o = OpenWithoutFollowing(dir.path, 0, kShareAll);
  if (!o.handle.valid() || !(o.attributes & FILE_ATTRIBUTE_DIRECTORY)) return dir;
  dir.resolved = o.resolved;
  dir.is_link =
      (o.attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !SameFileName(o.resolved, dir.path);
  return dir;
}

// A directory of the walk: held open, or why the walk stops there.
struct TGuardedTree::TNode {
  THandle handle;
  std::string named;     // as named below the trusted directory
  std::string resolved;  // as the system resolves it
  uint64_t id = 0;
  std::optional<TRemovalOutcome> stop;
};

TGuardedTree::TGuardedTree(const TTrustedDirectory& dir) : dir_(dir) {}
TGuardedTree::~TGuardedTree() = default;

const TGuardedTree::TNode* TGuardedTree::Parent(const std::vector<std::string>& parts,
                                                TRemovalOutcome& stop) {
  return Held(parts, parts.size() - 1, stop);
}

const TGuardedTree::TNode* TGuardedTree::Held(const std::vector<std::string>& parts, size_t depth,
                                              TRemovalOutcome& stop) {
  auto found = nodes_.find("");
  if (found == nodes_.end()) {
    auto top = std::make_unique<TNode>();
    TOpened o = OpenWithoutFollowing(dir_.path, kHeldAccess, kShareHeld);
    if (!o.handle.valid())
      top->stop = o.status.not_found() ? Outcome(TRemoval::kAbsent) : Failed(o.status);
    else if (!SameFileName(o.resolved, dir_.resolved))
      top->stop = Outcome(TRemoval::kRefused, dir_.path + " is no longer the directory it was");
    top->handle = std::move(o.handle);
    top->named = dir_.path;
    top->resolved = dir_.resolved;
    top->id = o.id;
    found = nodes_.emplace("", std::move(top)).first;
  }
  const TNode* node = found->second.get();
  std::string key;
  for (size_t i = 0; !node->stop && i < depth; ++i) {
    key = JoinPath(key, UpperAZ(parts[i]));
    auto it = nodes_.find(key);
    if (it == nodes_.end()) {
      auto child = std::make_unique<TNode>();
      child->named = JoinPath(node->named, parts[i]);
      TOpened o = OpenRelative(node->handle.get(), parts[i], kHeldAccess, kShareHeld);
      const std::string expected = JoinPath(node->resolved, parts[i]);
      if (!o.handle.valid())
        child->stop = o.status.not_found() ? Outcome(TRemoval::kAbsent) : Failed(o.status);
      else if (!(o.attributes & FILE_ATTRIBUTE_DIRECTORY))
        child->stop = Outcome(TRemoval::kAbsent);
      else if ((o.attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
               !SameFileName(o.resolved, expected) || !NamedAgain(o))
        child->stop =
            Outcome(TRemoval::kRefused, "it is reached through the link " + child->named +
                                            (o.resolved.empty() ? "" : " to " + o.resolved));
      child->resolved = o.resolved;
      child->id = o.id;
      child->handle = std::move(o.handle);
      it = nodes_.emplace(key, std::move(child)).first;
    }
    node = it->second.get();
  }
  if (node->stop) {
    stop = *node->stop;
    return nullptr;
  }
  return node;
}

void TGuardedTree::Forget(const std::string& key) {
  for (auto it = nodes_.lower_bound(key); it != nodes_.end() && it->first.rfind(key, 0) == 0;) {
    if (it->first.size() == key.size() || it->first[key.size()] == '\\')
      it = nodes_.erase(it);
    else
      ++it;
  }
}

TRemovalOutcome TGuardedTree::RemoveBelow(const std::string& path, TKind kind,
                                          const TFileCheck& check) {
  const bool file = kind == TKind::kFile;
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty()) return Outcome(TRemoval::kRefused, "it is not a full path on a drive");
  if (dir_.path.empty() || dir_.resolved.empty()) return Outcome(TRemoval::kAbsent);
  if (!IsBelow(canonical, dir_.path))
    return Outcome(TRemoval::kRefused, "it lies outside " + dir_.path);
  const std::vector<std::string> parts = PartsBelow(canonical, dir_.path);
  for (const std::string& part : parts)
    if (!IsPlainName(part)) return Outcome(TRemoval::kRefused, "it is not a full path on a drive");
  TRemovalOutcome stop;
  const TNode* parent = Parent(parts, stop);
  if (!parent) return stop;
  const std::string& name = parts.back();
  const std::string expected = JoinPath(parent->resolved, name);
  HANDLE held = parent->handle.get();
  if (kind != TKind::kFile) Forget(Joined(parts, parts.size()));  // its own handle would keep it

  // Looked at first without the right to delete, so that the check may open
  // the file too; then opened again to delete it, and found unchanged.
  TOpened look = OpenRelative(held, name, 0, kShareAll);
  if (!look.handle.valid()) {
    if (look.status.not_found()) return Outcome(TRemoval::kAbsent);
    return Failed(look.status);
  }
  // A link opened as itself resolves to its own name; one that resolves
  // elsewhere was followed, and deleting through it would hit its target. A
  // followed link to a file is put out of the way by renaming an empty file
  // over it; then that file goes. Where a directory on the way was swapped
  // for a link from outside since it was checked, the file opened is still
  // the one in the held directory, but its name leads elsewhere: that file
  // is left, so that nothing is renamed over a name that leads outside.
  bool replaced = false;
  if (!SameFileName(look.resolved, expected)) {
    const std::string leads_to =
        "it is a link to " + (look.resolved.empty() ? "another place" : look.resolved);
    if (kind == TKind::kDirectory || check ||
        (kind == TKind::kFile && (look.attributes & FILE_ATTRIBUTE_DIRECTORY)))
      return Outcome(TRemoval::kRefused, leads_to);
    look.handle = THandle();
    if (!LeadsTo(look)) return Outcome(TRemoval::kRefused, "it changed while it was being removed");
    if (auto failed = ReplaceByEmptyFile(held, parent->resolved, name)) return *failed;
    replaced = true;
    look = OpenRelative(held, name, 0, kShareAll);
    if (!look.handle.valid()) return Failed(look.status);
    if (!SameFileName(look.resolved, expected)) return Outcome(TRemoval::kRefused, leads_to);
  }
  const bool is_directory = (look.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool is_link = (look.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (kind == TKind::kLink && !is_link && !replaced)
    return Outcome(TRemoval::kRefused, "it is no link");
  if (file && is_directory && !is_link) return Outcome(TRemoval::kRefused, "it is a directory");
  if (kind == TKind::kDirectory && !is_directory) return Outcome(TRemoval::kAbsent);
  if (kind == TKind::kDirectory && is_link)
    return Outcome(TRemoval::kRefused, "it is a link to another place");
  if (check) {
    std::string why_not = check(look.resolved);
    if (!why_not.empty()) return Outcome(TRemoval::kRefused, std::move(why_not));
  }
  const DWORD look_attributes = look.attributes;
  const uint64_t look_id = look.id;
  const DWORD look_volume = look.volume;
  look.handle = THandle();  // a file goes when its last handle is closed
  TOpened target = OpenRelative(held, name, DELETE, kShareAll);
  if (!target.handle.valid()) {
    if (target.status.not_found()) return Outcome(TRemoval::kAbsent);
    return Failed(target.status);
  }
  if (!SameFileName(target.resolved, expected) || target.attributes != look_attributes ||
      target.id != look_id || target.volume != look_volume)
    return Outcome(TRemoval::kRefused, "it changed while it was being removed");
  return DeleteHeld(target, held, name);
}

TRemovalOutcome TGuardedTree::RemoveFile(const std::string& path, const TFileCheck& check) {
  return RemoveBelow(path, TKind::kFile, check);
}

TRemovalOutcome TGuardedTree::RemoveLink(const std::string& path) {
  return RemoveBelow(path, TKind::kLink, nullptr);
}

TRemovalOutcome TGuardedTree::RemoveDirectory(const std::string& path) {
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty() || !SameFileName(canonical, dir_.path))
    return RemoveBelow(path, TKind::kDirectory, nullptr);
  // The trusted directory itself, opened by its name as it was looked up.
  if (dir_.resolved.empty()) return Outcome(TRemoval::kAbsent);
  if (dir_.is_link) return Outcome(TRemoval::kRefused, "it is a link to " + dir_.resolved);
  nodes_.clear();
  TOpened target = OpenWithoutFollowing(dir_.path, DELETE, kShareAll);
  if (!target.handle.valid()) {
    if (target.status.not_found()) return Outcome(TRemoval::kAbsent);
    return Failed(target.status);
  }
  if ((target.attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      !SameFileName(target.resolved, dir_.resolved))
    return Outcome(TRemoval::kRefused, dir_.path + " is no longer the directory it was");
  if (auto refused = DeleteOnClose(target)) return *refused;
  if (const os::Result<os::PathKind> after = os::KindOf(dir_.path);
      !after || *after != os::PathKind::kMissing)
    return Outcome(TRemoval::kFailed, "it is still there after the system reported it removed");
  return Outcome(TRemoval::kRemoved);
}

TPlaceState TGuardedTree::Inspect(const std::string& path) {
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty()) return {TPlace::kRefused, "it is not a full path on a drive"};
  if (dir_.path.empty() || dir_.resolved.empty()) return {TPlace::kMissing, {}};
  if (!IsBelow(canonical, dir_.path)) return {TPlace::kRefused, "it lies outside " + dir_.path};
  const std::vector<std::string> parts = PartsBelow(canonical, dir_.path);
  for (const std::string& part : parts)
    if (!IsPlainName(part)) return {TPlace::kRefused, "it is not a full path on a drive"};
  TRemovalOutcome stop;
  const TNode* parent = Parent(parts, stop);
  if (!parent) {
    if (stop.result == TRemoval::kAbsent) return {TPlace::kMissing, {}};
    return {TPlace::kRefused, stop.reason};
  }
  const TOpened look = OpenRelative(parent->handle.get(), parts.back(), 0, kShareAll);
  if (!look.handle.valid()) {
    if (look.status.not_found()) return {TPlace::kMissing, {}};
    return {TPlace::kRefused, look.status.message()};
  }
  const bool is_directory = (look.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!SameFileName(look.resolved, JoinPath(parent->resolved, parts.back()))) {
    if (is_directory) return {TPlace::kRefused, "it is a link to " + look.resolved};
    return {TPlace::kLinkToFile, "it is a link to " + look.resolved};
  }
  if (look.attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return is_directory ? TPlaceState{TPlace::kRefused, "it is a link to another place"}
                        : TPlaceState{TPlace::kLinkToFile, "it is a link"};
  return {is_directory ? TPlace::kDirectory : TPlace::kFile, {}};
}

std::optional<TDirectoryNotMade> TGuardedTree::MakeDirectories(
    const std::string& path, const std::function<void(const std::string&)>& made) {
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty() || dir_.path.empty() || dir_.resolved.empty() ||
      (!IsBelow(canonical, dir_.path) && !SameFileName(canonical, dir_.path)))
    return TDirectoryNotMade{path, "it is not a directory below " + dir_.path};
  const std::vector<std::string> parts = PartsBelow(canonical, dir_.path);
  std::string failed = path;
  for (size_t depth = 1; depth <= parts.size(); ++depth) {
    TRemovalOutcome stop;
    if (Held(parts, depth, stop)) continue;
    const TNode* parent = Held(parts, depth - 1, stop);
    if (!parent || stop.result != TRemoval::kAbsent) return TDirectoryNotMade{failed, stop.reason};
    const std::string& name = parts[depth - 1];
    failed = JoinPath(parent->named, name);
    if (!IsPlainName(name)) return TDirectoryNotMade{failed, "it is not a full path on a drive"};
    // Missing (or a file is there): made relative to the directory above.
    Forget(Joined(parts, depth));
    const TOpened o = OpenRelative(parent->handle.get(), name, kHeldAccess, kShareHeld, true, true);
    if (!o.handle.valid()) return TDirectoryNotMade{failed, NotMadeReason(o.status)};
    made(failed);
  }
  return std::nullopt;
}

TGuardedTree::TOpenedFile TGuardedTree::OpenFile(const std::string& path, DWORD access, DWORD share,
                                                 bool create) {
  TOpenedFile result;
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty() || !IsBelow(canonical, dir_.path) || dir_.resolved.empty()) {
    result.reason = "it lies outside " + dir_.path;
    return result;
  }
  const std::vector<std::string> parts = PartsBelow(canonical, dir_.path);
  for (const std::string& part : parts)
    if (!IsPlainName(part)) {
      result.reason = "it is not a full path on a drive";
      return result;
    }
  TRemovalOutcome stop;
  const TNode* parent = Parent(parts, stop);
  if (!parent) {
    result.reason = stop.reason.empty() ? "its directory is missing" : stop.reason;
    return result;
  }
  TOpened o = OpenRelative(parent->handle.get(), parts.back(), access, share, create);
  if (!o.handle.valid()) {
    result.reason = o.status.message();
    return result;
  }
  if ((o.attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      !SameFileName(o.resolved, JoinPath(parent->resolved, parts.back()))) {
    result.reason = "it is reached through a link";
    return result;
  }
  result.handle = std::move(o.handle);
  return result;
}

std::string TGuardedTree::MoveInto(HANDLE file, const std::string& path) {
  const std::string canonical = CanonicalPath(path);
  if (canonical.empty() || !IsBelow(canonical, dir_.path) || dir_.resolved.empty())
    return "it lies outside " + dir_.path;
  const std::vector<std::string> parts = PartsBelow(canonical, dir_.path);
  for (const std::string& part : parts)
    if (!IsPlainName(part)) return "it is not a full path on a drive";
  TRemovalOutcome stop;
  const TNode* parent = Parent(parts, stop);
  if (!parent) return stop.reason.empty() ? "its directory is missing" : stop.reason;
  return RenameRelative(file, parent->handle.get(), parts.back()).message();
}

TRemovalOutcome RemoveFileBelow(const TTrustedDirectory& dir, const std::string& path,
                                const TFileCheck& check) {
  return TGuardedTree(dir).RemoveFile(path, check);
}

TRemovalOutcome RemoveDirectoryBelow(const TTrustedDirectory& dir, const std::string& path) {
  return TGuardedTree(dir).RemoveDirectory(path);
}

TPlaceState InspectBelow(const TTrustedDirectory& dir, const std::string& path) {
  return TGuardedTree(dir).Inspect(path);
}
