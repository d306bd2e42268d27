// The installation run: what Next on the wizard's destination page sets going
// once the destination exists and the backup question is answered. In one
// pass on the GUI thread it opens the install log, lists the archive carried
// in the program's resources, moves files about to be replaced into Backup
// when asked to, leaves an existing sites.ini alone, expands the archive into
// the destination (the uninstaller into the Windows directory), registers the
// product, closes the log and brings the wizard back on its finish page.
//
// The run catches nothing: an exception ends it where it is raised, with the
// progress window still in view and the log open with the lines written so far.
#pragma once

#include <cstdint>
#include <string>

#include "compress/events.h"
#include "compress/string_list.h"
#include "compress/tcompress.h"
#include "platform/text_file.h"
#include "setup/setup_control.h"
#include "shell/shortcut.h"

// The windows the run drives: the progress window and the wizard.
class InstallView {
 public:
  virtual ~InstallView() = default;
  virtual void SetStatusText(const std::string& text) = 0;    // the progress window's phase
  virtual void SetFileNameText(const std::string& text) = 0;  // the file being expanded
  virtual void SetProgress(int32_t percent) = 0;              // the gauge, kept within 0 to 100
  virtual void ShowProgressWindow() = 0;                      // shown and repainted at once
  virtual void HideProgressWindow() = 0;                      // hidden and repainted at once
  virtual void ProcessMessages() = 0;                         // lets the message loop run
  // The wizard on its finish page: that page shown, Next captioned "Finish",
  // the page counter at 3, the wizard shown and repainted at once.
  virtual void ShowFinishPage() = 0;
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
  // The module whose resource "data" of type TCOMPRESS holds the archive;
  // empty for the program itself.
  std::string archive_module;
};

// The archive component's settings for the run: missing directories made, a
// file that cannot be created skipped, no key, no free-space check, and the
// two handlers (which forward to CompCheckFile and CompShowProgress).
void SetUpArchiveComponent(TCompress& comp, TFilenameCheckEvent on_check_file,
                           TShowProgressEvent on_show_progress);

// Installs into dest_dir (no trailing backslash). install_dir is set to
// dest_dir + "\" before anything else can fail.
void InstallFiles(const InstallationRun& run, const std::string& dest_dir, bool backup_files,
                  std::string& install_dir);

// Called for each file about to be expanded: shows its name, sends the
// uninstaller to the Windows directory and logs a "Copy: " line for every
// other file.
void CompCheckFile(InstallView& view, TTextFile& log, const std::string& win_dir,
                   std::string& filepath);

// Called after each block read: moves the gauge and lets the message loop run.
void CompShowProgress(InstallView& view, int32_t& percentage_done);
