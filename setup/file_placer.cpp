#include "setup/file_placer.h"

#include <windows.h>

#include "compress/os_seam.h"
#include "compress/win_path.h"
#include "platform/files.h"

namespace {}  // namespace

std::string RetryQuestion(const std::string& what, const std::string& reason) {
  return "Setup cannot " + what + ": " + reason +
         ".\r\n\r\nClose the programs that use it and click Retry, or click Cancel to stop Setup; "
         "everything it changed is then put back.";
}

void TFilePlacer::Retrying(const std::string& what, const std::function<bool()>& op) {
  while (!op()) {
    const std::string reason = os::SystemErrorText(GetLastError());
    if (!view_.AskRetry(RetryQuestion(what, reason))) throw ESetupCancelled();
  }
}

void TFilePlacer::MakeDirectories(const std::string& dir) {
  std::string failed, reason;
  while (!journal_.MakeDirectories(dir, failed, reason))
    if (!view_.AskRetry(RetryQuestion("create the directory " + failed, reason)))
      throw ESetupCancelled();
}

void TFilePlacer::Save(const std::string& path) {
  const std::string saved = journal_.WorkFile(".old");
  Retrying("replace " + path, [&] { return CopyFileTo(path, saved, true); });
  journal_.FileSaved(path, saved);
}

bool TFilePlacer::MakeWayFor(const TTrustedDirectory& root, const std::string& target,
                             const std::string& backup) {
  TPlaceState state = InspectBelow(root, target);
  if (state.place == TPlace::kMissing && !DirectoryExists(ParentDirectory(target))) {
    MakeDirectories(ParentDirectory(target));
    state = InspectBelow(root, target);
  }
  switch (state.place) {
    case TPlace::kMissing:
      return false;
    case TPlace::kRefused:
      throw EUnsafeTarget("Setup will not write " + target + ": " + state.reason + ".");
    case TPlace::kDirectory:
      throw EUnsafeTarget("Setup cannot write " + target +
                          ": a directory of that name is in the way.");
    case TPlace::kLinkToFile: {
      // Not the product's file: the link goes, what it points at stays.
      const TRemovalOutcome o = RemoveFileBelow(root, target);
      if (o.result != TRemoval::kRemoved && o.result != TRemoval::kAbsent)
        throw EUnsafeTarget("Setup cannot remove the link " + target + ": " + o.reason + ".");
      return false;
    }
    case TPlace::kFile:
      break;
  }
  if (!backup.empty()) {
    const bool earlier_backup = MakeWayFor(root, backup);
    Retrying("back up " + target + " to " + backup,
             [&] { return CopyFileTo(target, backup, false); });
    if (!earlier_backup) journal_.FileMade(backup);
  }
  Save(target);
  // The name is freed, so that the new file gets its own (the old one's
  // letter case would otherwise stay); the copy keeps the old attributes.
  ClearReadOnly(target);
  for (;;) {
    const TRemovalOutcome o = RemoveFileBelow(root, target);
    if (o.result == TRemoval::kRemoved || o.result == TRemoval::kAbsent) break;
    if (!view_.AskRetry(RetryQuestion("replace " + target, o.reason))) throw ESetupCancelled();
  }
  return true;
}

void TFilePlacer::MoveIntoPlace(const std::string& made, const std::string& target, bool replaced) {
  Retrying("replace " + target, [&] {
    return MoveFileTo(made, target,
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
  });
  if (!replaced) journal_.FileMade(target);
}
