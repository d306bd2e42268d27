// The installation run: what Next on the wizard's destination page sets going
// once the destination exists and the backup question is answered. In one
// pass on the GUI thread it opens the install log, lists the archive carried
// in the program's resources, leaves an existing settings file alone (unless
// backups are asked for), expands the archive, puts each file in place in the
// destination (the uninstaller in the Windows directory), with the file it
// replaces copied into Backup when asked to, registers the product, puts the
// log in place and brings the wizard back on its finish page.
//
// Every change is recorded in the run's journal (setup/install_journal.h):
// the new files are expanded into its work directory and renamed into place
// (setup/file_placer.h), and the log is written there too, so that an earlier
// log stays until the run completes. A run that fails or is cancelled raises;
// RollBackInstallation then puts everything back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compress/events.h"
#include "compress/string_list.h"
#include "compress/tcompress.h"
#include "platform/text_file.h"
#include "setup/install_journal.h"
#include "setup/install_view.h"
#include "setup/setup_control.h"
#include "shell/shortcut.h"

// There is not enough room on the disk for a file.
TARN_EXCEPTION_CLASS(EDiskFull, Exception);

// A file expanded into the work directory, and where it goes.
struct TPendingFile {
  std::string made;
  std::string target;
};

// What the run works with, all owned by the wizard and the main window.
struct InstallationRun {
  InstallView& view;
  const TSetupControl& settings;
  TCompress& comp;  // set up with SetUpArchiveComponent
  TShortcut& shortcut;
  TStringList& file_list;
  TTextFile& log;
  const std::string& win_dir;  // the Windows directory, with one trailing backslash
  const std::string& user;     // the credentials page's two texts
  const std::string& password;
  TInstallJournal& journal;            // may already hold the destination the wizard made
  std::vector<TPendingFile>& pending;  // filled by CompCheckFile
  // The module whose resource "data" of type TCOMPRESS holds the archive;
  // empty for the program itself.
  std::string archive_module;
};

// The archive component's settings for the run: missing directories made, a
// file that cannot be created an error, no key, no free-space check, and the
// two handlers (which forward to CompCheckFile and CompShowProgress).
void SetUpArchiveComponent(TCompress& comp, TFilenameCheckEvent on_check_file,
                           TShowProgressEvent on_show_progress);

// How a run that completed ended.
struct TRunOutcome {
  // Files in use that are replaced when Windows next starts: the product
  // is complete only after that restart.
  std::vector<std::string> replaced_at_restart;
  bool RestartNeeded() const { return !replaced_at_restart.empty(); }
};

// Said at the end of a run that left files to the next start of Windows.
inline constexpr char kRestartNeededText[] =
    "Windows must be restarted to finish the installation: files that were in use are "
    "replaced when it next starts.";

// Installs into dest_dir (no trailing backslash), which exists. install_dir
// is set to dest_dir + "\" before anything else can fail. Raises
// ESetupCancelled when the user stops the run, any other exception when it
// fails; either way the changes made so far are in the journal.
TRunOutcome InstallFiles(const InstallationRun& run, const std::string& dest_dir, bool backup_files,
                         std::string& install_dir);

// Puts back everything a stopped run changed (the log closed first) and
// returns what could not be put back.
std::vector<std::string> RollBackInstallation(InstallView& view, TInstallJournal& journal,
                                              TTextFile& log);

// Called for each file about to be expanded: shows its name, logs a "Copy: "
// line for every file but the product's uninstaller (which goes to the
// Windows directory), and has the file made in the work directory instead,
// remembering where it goes.
void CompCheckFile(InstallView& view, TTextFile& log, const std::string& win_dir,
                   const std::string& uninstaller_name, TInstallJournal& journal,
                   std::vector<TPendingFile>& pending, std::string& filepath);

// Called after each block read: moves the gauge and lets the message loop
// run; raises ESetupCancelled once the user has confirmed the close question.
void CompShowProgress(InstallView& view, int32_t& percentage_done);

// Why files cannot be installed in dest_dir, or empty: dest_dir is a file,
// or a path of the archive's files (or of their backups) there would be
// longer than the system allows.
std::string DestinationProblem(const TStringList& files, const std::string& dest_dir);
inline constexpr size_t kMaxPathLength = 259;  // MAX_PATH less its terminating zero
