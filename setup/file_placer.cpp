#include "setup/file_placer.h"

#include <windows.h>

#include <vector>

#include "base/os_seam.h"
#include "base/win_path.h"
#include "platform/boot_renames.h"
#include "platform/files.h"
#include "platform/restart_manager.h"
#include "product/install_layout.h"

namespace {

// Copies the file at from (below from_tree) to a new file at to (below
// to_tree), data, times and attributes, each opened relative to its checked
// directory; empty when done, otherwise why not (and no copy is left).
std::string CopyBelow(TGuardedTree& from_tree, const std::string& from, TGuardedTree& to_tree,
                      const std::string& to) {
  TGuardedTree::TOpenedFile source = from_tree.OpenFile(from, GENERIC_READ, FILE_SHARE_READ, false);
  if (!source.handle.valid()) return source.reason;
  TGuardedTree::TOpenedFile copy = to_tree.OpenFile(to, GENERIC_WRITE | DELETE, 0, true);
  if (!copy.handle.valid()) return copy.reason;
  // Each step gives its own failure, read where its call returned.
  const auto copy_data = [&]() -> os::Status {
    std::vector<char> buffer(1 << 16);
    for (;;) {
      DWORD got = 0, put = 0;
      if (!ReadFile(source.handle.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                    nullptr))
        return os::LastError();
      if (got == 0) return {};
      if (!WriteFile(copy.handle.get(), buffer.data(), got, &put, nullptr)) return os::LastError();
      if (put != got) return os::Status::FromSystem(ERROR_DISK_FULL);
    }
  };
  os::Status failure = copy_data();
  FILE_BASIC_INFO basic{};
  if (failure &&
      GetFileInformationByHandleEx(source.handle.get(), FileBasicInfo, &basic, sizeof basic))
    SetFileInformationByHandle(copy.handle.get(), FileBasicInfo, &basic, sizeof basic);
  if (failure) failure = copy.handle.Close();
  if (!failure && copy.handle.valid()) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(copy.handle.get(), FileDispositionInfo, &disposition,
                               sizeof disposition);
  }
  return failure.message();
}

// Takes the read-only attribute off the file, through a handle of it.
void ClearReadOnlyBelow(TGuardedTree& tree, const std::string& path) {
  const TGuardedTree::TOpenedFile file = tree.OpenFile(
      path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false);
  FILE_BASIC_INFO basic{};
  if (!file.handle.valid() ||
      !GetFileInformationByHandleEx(file.handle.get(), FileBasicInfo, &basic, sizeof basic) ||
      !(basic.FileAttributes & FILE_ATTRIBUTE_READONLY))
    return;
  basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  basic.CreationTime.QuadPart = basic.LastAccessTime.QuadPart = 0;  // 0: left as they are
  basic.LastWriteTime.QuadPart = basic.ChangeTime.QuadPart = 0;
  SetFileInformationByHandle(file.handle.get(), FileBasicInfo, &basic, sizeof basic);
}

}  // namespace

std::string InUseQuestion(const std::string& target, const std::string& reason) {
  return "Setup cannot replace " + target + ": " + reason + ".\r\n\r\n" + kInUseChoices;
}

std::string RetryQuestion(const std::string& what, const std::string& reason) {
  return "Setup cannot " + what + ": " + reason +
         ".\r\n\r\nClose the programs that use it and click Retry, or click Cancel to stop Setup; "
         "everything it changed is then put back.";
}

void TFilePlacer::Retrying(const std::string& what, const std::function<std::string()>& op) {
  for (std::string reason = op(); !reason.empty(); reason = op())
    if (!view_.AskRetry(RetryQuestion(what, reason))) throw ESetupCancelled();
}

void TFilePlacer::MakeDirectories(const std::string& dir) {
  while (const auto not_made = journal_.MakeDirectories(dir))
    if (!view_.AskRetry(RetryQuestion("create the directory " + not_made->dir, not_made->reason)))
      throw ESetupCancelled();
}

std::string TFilePlacer::Save(TGuardedTree& tree, const std::string& path, std::string& saved) {
  const std::string copy = journal_.WorkFile(".old");
  TGuardedTree work(LookUpDirectory(ParentDirectory(copy)));
  std::string reason = CopyBelow(tree, path, work, copy);
  if (!reason.empty()) return reason;
  journal_.FileSaved(path, copy);
  saved = copy;
  ClearReadOnlyBelow(tree, path);
  return {};
}

bool TFilePlacer::MakeWayFor(const TTrustedDirectory& root, const std::string& target,
                             const std::string& backup, bool restart_allowed) {
  pending_target_.clear();
  at_restart_ = false;
  pending_root_ = root;
  if (!root.path.empty() && root.resolved.empty()) {
    // The trusted directory itself is missing (a shell folder not made
    // yet): made by the name the program found it by, then checked.
    MakeDirectories(root.path);
    pending_root_ = LookUpDirectory(root.path);
  }
  // The tree is let go on return, so that nothing stays held while others
  // work (a run put back removes the directories it made).
  TGuardedTree tree(pending_root_);
  const bool replaced = MakeWay(tree, target, backup, restart_allowed);
  pending_target_ = target;
  return replaced;
}

bool TFilePlacer::MakeWay(TGuardedTree& tree, const std::string& target, const std::string& backup,
                          bool restart_allowed) {
  TPlaceState state = tree.Inspect(target);
  if (state.place == TPlace::kMissing) {
    // The missing directories on the way, each made in the one checked
    // above it.
    while (const auto not_made = tree.MakeDirectories(
               ParentDirectory(target), [&](const std::string& d) { journal_.DirectoryMade(d); }))
      if (!view_.AskRetry(RetryQuestion("create the directory " + not_made->dir, not_made->reason)))
        throw ESetupCancelled();
    state = tree.Inspect(target);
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
      const TRemovalOutcome o = tree.RemoveFile(target);
      if (o.result != TRemoval::kRemoved && o.result != TRemoval::kAbsent)
        throw EUnsafeTarget("Setup cannot remove the link " + target + ": " + o.reason + ".");
      return false;
    }
    case TPlace::kFile:
      break;
  }
  if (!backup.empty()) {
    // A backup made anew is recorded before the copy, so that a run killed
    // during it still removes it.
    const bool earlier_backup = MakeWay(tree, backup, {}, false);
    if (!earlier_backup) journal_.WillMakeFile(backup);
    Retrying("back up " + target + " to " + backup,
             [&] { return CopyBelow(tree, target, tree, backup); });
  }
  // The file is saved, then its name freed, so that the new file gets its
  // own (the old one's letter case would otherwise stay); the copy keeps the
  // old attributes. Where the system refuses, the product's own program is
  // asked once to let go of a product file, then the user answers.
  std::string saved;
  bool asked_to_close = !restart_allowed || own_program_.empty();
  for (;;) {
    std::string reason = saved.empty() ? Save(tree, target, saved) : std::string();
    if (reason.empty()) {
      const TRemovalOutcome o = tree.RemoveFile(target);
      if (o.result == TRemoval::kRemoved || o.result == TRemoval::kAbsent) return true;
      reason = o.reason;
    }
    if (!asked_to_close) {
      asked_to_close = true;
      const THolderCloseOutcome closed = CloseOwnProgramHolding(target, own_program_);
      view_.Note(DescribeHolderClose(closed, target));
      if (closed.result == THolderClose::kClosed) continue;
    }
    if (!restart_allowed) {
      if (!view_.AskRetry(RetryQuestion("replace " + target, reason))) throw ESetupCancelled();
      continue;
    }
    switch (view_.AskInUse(InUseQuestion(target, reason))) {
      case TInUseAnswer::kRetry:
        break;
      case TInUseAnswer::kReplaceAtRestart:
        // The file stays as it is: MoveIntoPlace puts the new one beside it.
        at_restart_ = true;
        return true;
      case TInUseAnswer::kCancel:
        throw ESetupCancelled();
    }
  }
}

void TFilePlacer::PlaceAtRestart(const std::string& made, TGuardedTree& tree,
                                 const std::string& target) {
  const std::string pending = install_layout::PendingReplacementPath(target);
  // Recorded first, so that a run stopped from here on takes the new file
  // and its schedule away again.
  journal_.ReplacedAtRestart(target, pending);
  Retrying("put the new " + target + " beside it as " + pending, [&] {
    if (const TRemovalOutcome o = tree.RemoveFile(pending);
        o.result != TRemoval::kRemoved && o.result != TRemoval::kAbsent)
      return o.reason;
    TGuardedTree work(LookUpDirectory(ParentDirectory(made)));
    TGuardedTree::TOpenedFile file = work.OpenFile(made, DELETE, 0, false);
    if (!file.handle.valid()) return file.reason;
    return tree.MoveInto(file.handle.get(), pending);
  });
  if (const os::Status scheduled = ScheduleReplacement(pending, target); !scheduled)
    throw EReplaceAtRestartRefused(msg::SystemFailure(
        "Setup cannot have " + target + " replaced when Windows next starts", scheduled));
  view_.Note(target + " is in use: it is replaced by " + pending + " when Windows next starts.");
  replaced_at_restart_.push_back(target);
}

void TFilePlacer::MoveIntoPlace(const std::string& made, const std::string& target, bool replaced) {
  // Walked again from the directory MakeWayFor checked the target's place in.
  TGuardedTree tree(SameFileName(pending_target_, target)
                        ? pending_root_
                        : LookUpDirectory(ParentDirectory(target)));
  pending_target_.clear();
  if (at_restart_) {
    at_restart_ = false;
    return PlaceAtRestart(made, tree, target);
  }
  Retrying("replace " + target, [&] {
    TGuardedTree work(LookUpDirectory(ParentDirectory(made)));
    TGuardedTree::TOpenedFile file = work.OpenFile(made, DELETE, 0, false);
    if (!file.handle.valid()) return file.reason;
    std::string reason = tree.MoveInto(file.handle.get(), target);
    if (reason.empty() || SameFileName(made.substr(0, 2), target.substr(0, 2))) return reason;
    // Another volume: copied into place, then the made file goes.
    file.handle = THandle();
    reason = CopyBelow(work, made, tree, target);
    if (reason.empty()) work.RemoveFile(made);
    return reason;
  });
  if (!replaced) journal_.FileMade(target);
}
