#include "setup/installation_run.h"

#include <set>
#include <utility>

#include "base/win_path.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "product/install_layout.h"
#include "product/install_record.h"
#include "setup/archive_check.h"
#include "setup/file_placer.h"
#include "setup/install_log.h"
#include "setup/registration.h"
#include "setup/unfinished_run.h"
#include "texts/texts.h"

namespace {

// The index of the settings-file entry to leave out, or -1: an existing
// settings file stays as it is, unless it goes into Backup.
int SettingsFileToKeep(const TStringList& files, const std::string& install_dir,
                       const std::string& settings_file, bool backup_files) {
  int index = -1;
  if (backup_files || settings_file.empty()) return index;
  for (int i = 0; i < files.Count(); ++i)
    if (SameFileName(files[i], settings_file) && FileExists(install_dir + settings_file)) index = i;
  return index;
}

// The log of an earlier installation of the product in this destination,
// or nothing: its files and shortcuts are carried into the new log, so that
// one removal takes away what every version installed here.
InstallRecord EarlierLog(const std::string& path, const std::string& product_name) {
  try {
    InstallRecord record = ReadInstallLog(path);
    if (record.app_name == product_name) return record;
  } catch (const EDamagedInstallLog&) {
  }
  return {};
}

// Writes a line of the given kind for each earlier path not logged yet.
void CarryOver(const std::vector<std::string>& earlier, std::set<std::string>& logged,
               void (*log_line)(TTextFile&, const std::string&), TTextFile& log) {
  for (const std::string& path : earlier)
    if (logged.insert(UpperAZ(path)).second) log_line(log, path);
}

void ProcessMessagesOrStop(InstallView& view) {
  view.ProcessMessages();
  if (view.CancelRequested()) throw ESetupCancelled();
}

// A write that failed where the disk has less room than the file needs.
bool DiskIsFull(const std::string& path, int64_t needed) {
  const os::Result<int64_t> free_bytes = FreeDiskBytes(DirectoryPart(path, kBackslash));
  return free_bytes && *free_bytes < needed;
}

// Expands the listed files into the work directory; a write that fails for
// want of room says which file and that the disk is full.
void ExpandIntoWorkDirectory(const InstallationRun& run, TStream& archive) {
  try {
    run.comp.ExpandFileList(archive, &run.file_list);
  } catch (const EStreamError&) {
    // The files are expanded in the list's order, each announced first.
    const size_t current = run.pending.size();
    if (current == 0 || current > static_cast<size_t>(run.file_list.Count())) throw;
    const TCompressedFileInfo* info = run.file_list.Info(static_cast<int>(current - 1));
    if (info && DiskIsFull(run.pending.back().made, info->ExpandedSize))
      throw EDiskFull("There is not enough space on the disk for " + run.pending.back().target +
                      ": the disk is full.");
    throw;
  }
}

// Puts every expanded file in its place: the uninstaller in the Windows
// directory, the others in the destination, a replaced file copied into
// Backup first when backups are asked for.
void PlaceFiles(const InstallationRun& run, TFilePlacer& placer, const std::string& dest_dir,
                bool backup_files) {
  const TTrustedDirectory dest = LookUpDirectory(dest_dir);
  if (dest.is_link)
    throw EUnsafeTarget("Setup will not install into " + dest.path + ": it is a link to " +
                        dest.resolved + ".");
  const TTrustedDirectory windows = LookUpDirectory(run.win_dir);
  const std::string backup_dir = JoinPath(dest.path, install_layout::kBackupDirName);
  for (const TPendingFile& f : run.pending) {
    const bool in_dest = IsBelow(CanonicalPath(f.target), dest.path);
    const std::string backup = backup_files && in_dest
                                   ? backup_dir + CanonicalPath(f.target).substr(dest.path.size())
                                   : "";
    const bool replaced = placer.MakeWayFor(in_dest ? dest : windows, f.target, backup, true);
    if (!placer.LeftForRestart()) run.journal.WillMakeFile(f.target);
    placer.MoveIntoPlace(f.made, f.target, replaced);
  }
}

}  // namespace

void SetUpArchiveComponent(TCompress& comp, TFilenameCheckEvent on_check_file,
                           TShowProgressEvent on_show_progress) {
  comp.OnCheckFile = std::move(on_check_file);
  comp.OnShowProgress = std::move(on_show_progress);
  comp.MakeDirectories = true;
  comp.ExceptionOnFileError = true;  // never a file skipped without a word
  comp.Key = 0;
  comp.CheckSpaceBeforeExpand = false;
}

TRunOutcome InstallFiles(const InstallationRun& run, const std::string& dest_dir, bool backup_files,
                         std::string& install_dir) {
  run.view.SetStatusText(texts::Text(texts::TextId::CopyingFiles));
  run.view.ShowProgressWindow();
  run.file_list.Clear();
  run.pending.clear();
  install_dir = WithTrailingBackslash(dest_dir);
  PutBackUnfinishedRuns(run.view, run.settings, run.win_dir, dest_dir, run.journal);
  TFilePlacer placer(run.journal, run.view);
  placer.SetOwnProgram(install_dir + run.settings.ExeName);

  // Opened once for its header and its list, again for the expansion.
  auto listing = OpenSetupArchive(run.comp, run.archive_module);
  TArchiveHeader header;
  std::string method_id;
  run.comp.ReadArchiveHeader(*listing, header, method_id);
  const int64_t installed_bytes = header.TotalSize;
  const InstallRecord earlier = EarlierLog(install_dir + kInstallLogName, run.settings.ProgramName);
  const std::string work_dir = run.journal.WorkDirectory(dest_dir);
  if (backup_files) placer.MakeDirectories(JoinPath(dest_dir, install_layout::kBackupDirName));

  CreateInstallLog(run.log, work_dir + "\\");
  LogInstallStarted(run.log);
  LogAppName(run.log, run.settings.ProgramName);

  run.comp.SetTargetPath(dest_dir);
  listing->SetPosition(0);
  run.comp.ReadFileList(*listing, run.file_list);
  listing.reset();
  const int settings_index =
      SettingsFileToKeep(run.file_list, install_dir, run.settings.SettingsFile, backup_files);
  if (settings_index != -1) run.file_list.Delete(settings_index);
  {
    const auto archive = OpenSetupArchive(run.comp, run.archive_module);
    ProcessMessagesOrStop(run.view);
    ExpandIntoWorkDirectory(run, *archive);
  }
  PlaceFiles(run, placer, dest_dir, backup_files);
  std::set<std::string> logged;
  for (const TPendingFile& f : run.pending) logged.insert(UpperAZ(f.target));
  // A settings file kept as it was is no longer the archive's copy: the
  // uninstaller then names it when it asks.
  if (settings_index != -1)
    for (const std::string& path : earlier.copied)
      if (SameFileName(ExtractFileName(path), run.settings.SettingsFile))
        logged.insert(UpperAZ(path));
  CarryOver(earlier.copied, logged, LogCopy, run.log);

  run.view.SetFileNameText("");
  run.view.SetStatusText(texts::Text(texts::TextId::CreatingRegistryEntries));
  ProcessMessagesOrStop(run.view);
  CreateRegistryEntries(run.settings, install_dir, run.win_dir, run.user, run.password,
                        installed_bytes, run.log, run.journal);
  for (const std::string& link :
       CreateShortcuts(run.settings, install_dir, run.shortcut, run.log, placer))
    logged.insert(UpperAZ(link));
  run.view.HideProgressWindow();

  // Files the product makes itself, so that the uninstaller removes them too.
  for (const std::string& own : run.settings.MadeFiles) {
    LogCreateFile(run.log, install_dir + own);
    logged.insert(UpperAZ(install_dir + own));
  }
  CarryOver(earlier.created, logged, LogCreateFile, run.log);
  LogInstallCompleted(run.log);
  const std::string new_log = run.log.Path();
  run.log.Close();
  // The new log takes the earlier one's place only now, so that a run that
  // stops before leaves the earlier installation's log, and its uninstaller.
  const std::string log_path = install_dir + kInstallLogName;
  const bool log_replaced = placer.MakeWayFor(LookUpDirectory(dest_dir), log_path);
  run.journal.WillMakeFile(log_path);
  placer.MoveIntoPlace(new_log, log_path, log_replaced);
  run.journal.Commit();
  run.view.ShowFinishPage();
  return TRunOutcome{placer.ReplacedAtRestart()};
}

std::vector<std::string> RollBackInstallation(InstallView& view, TInstallJournal& journal,
                                              TTextFile& log) {
  if (log.IsOpen()) {
    try {
      log.Close();
    } catch (const EInOutError&) {
    }
  }
  view.SetFileNameText("");
  view.SetStatusText(texts::Text(texts::TextId::PuttingBack));
  return journal.Undo();
}

void CompCheckFile(InstallView& view, TTextFile& log, const std::string& win_dir,
                   const std::string& uninstaller_name, TInstallJournal& journal,
                   std::vector<TPendingFile>& pending, std::string& filepath) {
  const std::string name = ExtractFileName(filepath);
  view.SetFileNameText(name);
  std::string target = filepath;
  if (SameFileName(name, uninstaller_name))
    target = win_dir + name;
  else
    LogCopy(log, filepath);
  // Made anew here, so that nothing already at that name is written through.
  const std::string made = journal.WorkFile(".new");
  if (!OpenFileHandle(made, GENERIC_WRITE, 0, CREATE_NEW).valid())
    throw EFCreateError(msg::CannotCreateFile(made));
  pending.push_back({made, target});
  filepath = made;
}

void CompShowProgress(InstallView& view, int32_t& percentage_done) {
  view.SetProgress(percentage_done);
  ProcessMessagesOrStop(view);
}

std::string DestinationProblem(const TStringList& files, const std::string& dest_dir) {
  if (FileExists(dest_dir) && !DirectoryExists(dest_dir))
    return dest_dir + " is a file, not a directory. Choose another destination.";
  std::string longest;
  for (int i = 0; i < files.Count(); ++i) {
    const std::string path = JoinPath(JoinPath(dest_dir, install_layout::kBackupDirName), files[i]);
    if (path.size() > longest.size()) longest = path;
  }
  if (longest.size() <= kMaxPathLength) return {};
  return "The destination " + dest_dir + " is too long: Setup would write " + longest +
         ", a path of " + std::to_string(longest.size()) +
         " characters, and Windows allows at most " + std::to_string(kMaxPathLength) +
         ". Choose a shorter destination.";
}
