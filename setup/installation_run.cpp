#include "setup/installation_run.h"

#include <utility>

#include <windows.h>

#include "platform/files.h"
#include "setup/install_log.h"
#include "setup/registration.h"

namespace {

constexpr char kArchiveResource[] = "data";
constexpr char kUninstallerName[] = "UNTARN.EXE";
constexpr char kSettingsFileName[] = "SITES.INI";

// The file-name part of a path: after its last backslash or colon.
std::string ExtractFileName(const std::string& path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Moves a file that the expansion would replace into the backup directory,
// replacing an earlier backup. Its outcome is not examined: a file that
// stays is overwritten by the expansion.
void MoveToBackup(const std::string& from, const std::string& to) {
  MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Backs up the listed files that exist in the destination and returns the
// index of the settings-file entry to leave out, or -1. Names that the
// archive component would refuse to write (absolute, or leading out of the
// destination) are not moved either.
int PrepareDestination(const TStringList& files, const std::string& install_dir,
                       const std::string& backup_dir, bool backup_files) {
  int settings_index = -1;
  for (int i = 0; i < files.Count(); ++i) {
    const std::string& name = files[i];
    if (backup_files && !IsAbsoluteStoredName(name) && !HasParentReference(name) &&
        FileExists(install_dir + name))
      MoveToBackup(install_dir + name, backup_dir + name);
    if (SameFileName(name, kSettingsFileName) && FileExists(install_dir + "sites.ini"))
      settings_index = i;
  }
  return settings_index;
}

}  // namespace

void SetUpArchiveComponent(TCompress& comp, TFilenameCheckEvent on_check_file,
                           TShowProgressEvent on_show_progress) {
  comp.OnCheckFile = std::move(on_check_file);
  comp.OnShowProgress = std::move(on_show_progress);
  comp.MakeDirectories = true;
  comp.ExceptionOnFileError = false;
  comp.Key = 0;
  comp.CheckSpaceBeforeExpand = false;
}

void InstallFiles(const InstallationRun& run, const std::string& dest_dir, bool backup_files,
                  std::string& install_dir) {
  run.view.SetStatusText("Copying Files");
  run.view.ShowProgressWindow();
  run.file_list.Clear();
  install_dir = dest_dir + "\\";
  const std::string backup_dir = dest_dir + "\\Backup\\";

  // The whole archive is expanded into nowhere and checked before anything is
  // written: a damaged setup file stops here and leaves the destination alone.
  int64_t installed_bytes = 0;
  {
    const auto check = run.comp.OpenArchiveResource(kArchiveResource, run.archive_module);
    TArchiveHeader header;
    std::string method_id;
    run.comp.ReadArchiveHeader(*check, header, method_id);
    installed_bytes = header.TotalSize;
    check->SetPosition(0);
    // Quietly: the gauge and the message loop belong to the expansion.
    const TShowProgressEvent progress = std::exchange(run.comp.OnShowProgress, nullptr);
    try {
      run.comp.TestArchive(*check);
    } catch (...) {
      run.comp.OnShowProgress = progress;
      throw;
    }
    run.comp.OnShowProgress = progress;
  }

  CreateInstallLog(run.log, install_dir);
  LogInstallStarted(run.log);
  LogAppName(run.log, run.settings.ProgramName);

  run.comp.SetTargetPath(dest_dir);
  {
    const auto listing = run.comp.OpenArchiveResource(kArchiveResource, run.archive_module);
    run.comp.ReadFileList(*listing, run.file_list);
  }
  const int settings_index =
      PrepareDestination(run.file_list, install_dir, backup_dir, backup_files);
  if (settings_index != -1) run.file_list.Delete(settings_index);
  {
    const auto archive = run.comp.OpenArchiveResource(kArchiveResource, run.archive_module);
    run.view.ProcessMessages();
    run.comp.ExpandFileList(*archive, &run.file_list);
  }

  run.view.SetFileNameText("");
  run.view.SetStatusText("Creating Registry Entries...");
  run.view.ProcessMessages();
  CreateRegistryEntries(run.settings, install_dir, run.win_dir, run.user, run.password, installed_bytes,
                        run.log);
  CreateShortcuts(run.settings, install_dir, run.shortcut, run.log);
  run.view.HideProgressWindow();

  // Files the product makes itself, so that the uninstaller removes them too.
  for (const char* own : {"tarnlink.ini", "tarnlink.log", "sites.ini"})
    LogCreateFile(run.log, install_dir + own);
  LogInstallCompleted(run.log);
  run.log.Close();
  run.view.ShowFinishPage();
}

void CompCheckFile(InstallView& view, TTextFile& log, const std::string& win_dir,
                   std::string& filepath) {
  const std::string name = ExtractFileName(filepath);
  view.SetFileNameText(name);
  if (SameFileName(name, kUninstallerName))
    filepath = win_dir + name;
  else
    LogCopy(log, filepath);
}

void CompShowProgress(InstallView& view, int32_t& percentage_done) {
  view.SetProgress(percentage_done);
  view.ProcessMessages();
}
