/*
 * Undoes single recorded changes: directories, files, saved copies, scheduled replacements,
 * registry keys and values. Each PutBack function returns an empty string when its change is
 * undone or there was nothing to undo, and otherwise a text naming what stayed and why. The
 * functions keep no state between calls; they look at what is on the disk or in the registry at
 * that moment, which is what lets a step be repeated. The order of the steps is the caller's, and
 * RemoveWorkDirectory comes after the saved copies are back, since it deletes them.
 */
#include "product/journal/put_back.h"

#include <windows.h>

#include "base/os_seam.h"
#include "base/win_path.h"
#include "platform/boot_renames.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "product/journal/journal_file.h"

namespace {

// Something already absent counts as put back, so a repeated step succeeds.
bool Gone(const TRemovalOutcome& o) {
  return o.result == TRemoval::kRemoved || o.result == TRemoval::kAbsent;
}

// The most a saved copy is compared with the file at its place.
constexpr size_t kMaxComparedBytes = 512u << 20;

// True when the file at path still holds what its saved copy holds (the run
// could not replace it, a program holding it): then nothing is to be put
// back, whether or not the file may be written now.
bool StillAsSaved(const std::string& path, const std::string& saved) {
  // Shares writing, since the program that holds the file may have it open for that; without it
  // the read itself would be refused.
  const TFileRead now = ReadFileUpTo(path, kMaxComparedBytes, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!now.opened || !now.status) return false;
  const TFileRead copy = ReadFileUpTo(saved, kMaxComparedBytes, FILE_SHARE_READ);
  // Contents that reach the limit are not taken as equal, because the rest of the file may differ.
  return copy.opened && copy.status && now.bytes.size() < kMaxComparedBytes &&
         now.bytes == copy.bytes;
}

}  // namespace

std::set<std::string> SavedFiles(const std::vector<TJournalEntry>& entries) {
  std::set<std::string> saved;
  for (const TJournalEntry& e : entries)
    if (const auto* s = std::get_if<TFileSaved>(&e)) saved.insert(SavedKey(s->path));
  return saved;
}

// Lookups in the set from SavedFiles must go through this too, or a path spelled in another case
// would miss its entry.
std::string SavedKey(const std::string& path) {
  return UpperAZ(path);
}

std::string PutBackDirectory(const TTrustedDirectory& root, const std::string& dir) {
  const TRemovalOutcome o = RemoveDirectoryBelow(root, dir);
  if (Gone(o)) return {};
  return dir + ": " + (o.result == TRemoval::kNotEmpty ? "it is not empty" : o.reason);
}

std::string PutBackFile(const TTrustedDirectory& root, const std::string& path,
                        const TFileCheck& check) {
  const TRemovalOutcome o = RemoveFileBelow(root, path, check);
  return Gone(o) ? std::string() : path + ": " + o.reason;
}

std::string PutBackSavedFile(const TTrustedDirectory& root, const std::string& path,
                             const std::string& saved) {
  // With the copy gone, a file at path means an earlier put back moved it there; with neither, the
  // old contents are lost and that is reported.
  if (!FileExists(saved))
    return FileExists(path) ? std::string() : path + ": its saved copy " + saved + " is gone";
  // Only a plain file is moved back: a move of a link moves what it points
  // at under Wine.
  const TPlaceState copy = InspectBelow(LookUpDirectory(ParentDirectory(saved)), saved);
  if (copy.place != TPlace::kFile)
    return path + ": its saved copy " + saved + " is not a plain file" +
           (copy.reason.empty() ? "" : " (" + copy.reason + ")");
  const TPlaceState state = InspectBelow(root, path);
  switch (state.place) {
    case TPlace::kRefused:
      return path + ": " + state.reason;
    case TPlace::kDirectory:
      return path + ": a directory of that name is in the way";
    case TPlace::kLinkToFile:
      // The link has to go before the move. If it cannot be removed, the saved copy stays where it
      // is.
      if (const std::string failure = PutBackFile(root, path); !failure.empty()) return failure;
      break;
    case TPlace::kMissing:
    case TPlace::kFile:
      break;
  }
  // Copying is allowed for a move to another volume, and write-through makes the call wait until
  // the move is on the disk, before the work directory is removed.
  const os::Status moved = MoveFileTo(
      saved, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
  if (moved) return {};
  // The move failed, but the file was never changed. Deleting the copy makes a repeated call end
  // in the first branch above, with path present and no copy.
  if (state.place == TPlace::kFile && StillAsSaved(path, saved)) {
    DeleteFileAt(saved);
    return {};
  }
  return msg::SystemFailure(path, moved);
}

std::string PutBackReplacedAtRestart(const TTrustedDirectory& root, const std::string& path,
                                     const std::string& pending) {
  // The schedule goes first: if it cannot be cancelled, pending stays with it, and a stop between
  // the two steps leaves just an unscheduled file for the next attempt.
  if (const os::Status cancelled = CancelBootRenames(pending); !cancelled)
    return msg::SystemFailure(path + ": its replacement when Windows next starts", cancelled);
  return PutBackFile(root, pending);
}

std::string PutBackKey(HKEY root, const std::string& key) {
  TRegistry reg(root);
  reg.DeleteKey(key);
  // Whether the key is still there decides the result, not what DeleteKey reports, so a key that
  // was never made counts as put back.
  return reg.KeyExists(key) ? RootKeyName(root) + "\\" + key + ": cannot be deleted"
                            : std::string();
}

std::string PutBackValue(HKEY root, const std::string& key, const std::string& name,
                         const std::optional<TRegistryValue>& previous) {
  TRegistry reg(root);
  if (!reg.OpenKey(key, false)) return {};
  const std::string what = RootKeyName(root) + "\\" + key + " (" + name + ")";
  if (previous) {
    try {
      reg.WriteValue(name, *previous);
    } catch (const ERegistryException& x) {
      return what + ": " + x.what();
    }
  } else if (reg.ValueExists(name) && !reg.DeleteValue(name)) {
    return what + ": cannot be deleted";
  }
  return {};
}

// Results are dropped here: whatever cannot be removed stays, without a report. A work directory
// that is a link is left alone.
void RemoveWorkDirectory(const std::string& work_dir) {
  const TTrustedDirectory work = LookUpDirectory(work_dir);
  if (work.resolved.empty() || work.is_link) return;
  DeleteJournal(work.path);
  for (const std::string& f : FilesIn(work.path).value_or(std::vector<std::string>()))
    RemoveFileBelow(work, f);
  RemoveDirectoryBelow(work, work.path);
}

std::string RootKeyName(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  return "?";
}
