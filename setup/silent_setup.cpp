// The silent run (/S) from its options to its exit status: the preparation
// with the options' answers, the installation run behind windows that are
// never shown, each step and each error in the /LOG= file.
#include "setup/silent_setup.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "base/win_path.h"
#include "compress/string_list.h"
#include "compress/tcompress.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "product/exit_status.h"
#include "setup/archive_check.h"
#include "setup/copy_form.h"
#include "setup/earlier_install.h"
#include "setup/install_journal.h"
#include "setup/install_scope_choice.h"
#include "setup/installation_run.h"
#include "setup/registration.h"
#include "setup/run_preparation.h"
#include "setup/system_conditions.h"
#include "shell/shortcut.h"

namespace {

// A newer version of the product is installed and /FORCE was not given.
TARN_EXCEPTION_CLASS(ENewerVersionInstalled, Exception);

// The silent run's answers before a run: its options. A newer version is
// installed over only with /FORCE; a missing destination is made.
class TSilentAnswers : public TPreparationAnswers {
 public:
  TSilentAnswers(const TSetupOptions& options, const TSetupControl& settings, TRunLog& log)
      : options_(options), settings_(settings), log_(log) {}
  bool InstallOverNewer(const std::string& installed) override {
    const std::string text = NewerVersionText(settings_, installed);
    if (!options_.force) throw ENewerVersionInstalled(text + "; /FORCE installs over it.");
    log_.Line(text + "; installing over it as /FORCE asks.");
    return true;
  }
  bool MakeMissingDestination(const std::string&) override { return true; }

 private:
  const TSetupOptions& options_;
  const TSetupControl& settings_;
  TRunLog& log_;
};

// The run's windows: none, or the progress window alone (/SILENT), which
// asks nothing. Each step goes into the log, and a file in use is tried
// again for a while instead of asking, then left to be replaced when
// Windows next starts.
class TSilentView : public InstallView {
 public:
  TSilentView(TRunLog& log, TfrmCopy* window) : log_(log), window_(window) {}
  void SetStatusText(const std::string& text) override {
    log_.Line(text);
    if (window_) window_->lblCopyStatus.SetCaption(text);
  }
  void SetFileNameText(const std::string& text) override {
    if (!text.empty()) log_.Line("  " + text);
    if (window_) window_->lblFilename.SetCaption(text);
  }
  void SetProgress(int32_t percent) override {
    if (window_) window_->Progress.SetProgress(percent);
  }
  void ShowProgressWindow() override {
    if (!window_) return;
    window_->Show();
    window_->Repaint();
  }
  void HideProgressWindow() override {
    if (window_) window_->Hide();
  }
  void ProcessMessages() override {
    if (window_) Application->ProcessMessages();
  }
  bool CancelRequested() override { return false; }
  bool AskRetry(const std::string& text) override {
    if (!Waited(text)) return true;
    log_.Error(QuestionHeadline(text) + " It stayed so; the installation is undone.");
    return false;
  }
  TInUseAnswer AskInUse(const std::string& text) override {
    if (!Waited(text)) return TInUseAnswer::kRetry;
    log_.Line(QuestionHeadline(text) + " It stayed so; it is replaced when Windows next starts.");
    return TInUseAnswer::kReplaceAtRestart;
  }
  void Note(const std::string& text) override { log_.Line(text); }
  void ShowFinishPage() override {}

 private:
  // False while the question has been asked for less than the retry time
  // (after a pause); true once that time is over.
  bool Waited(const std::string& text) {
    if (text != question_) {
      question_ = text;
      waited_ = 0;
      log_.Line(QuestionHeadline(text) + " Trying again for a few seconds.");
    }
    if (waited_ >= kSilentRetryMilliseconds) return true;
    Sleep(kSilentRetryInterval);
    waited_ += kSilentRetryInterval;
    // A question with a window in view keeps it painted while it waits.
    ProcessMessages();
    return false;
  }

  TRunLog& log_;
  TfrmCopy* window_;
  std::string question_;
  int waited_ = 0;
};

}  // namespace

std::string ReadPasswordFile(const std::string& path) {
  // The first line of the file's first 1,024 bytes.
  constexpr size_t kRead = 1024;
  const TFileRead file = ReadFileUpTo(path, kRead, FILE_SHARE_READ);
  if (!file.status) throw EInOutError(file.status.code());
  const std::string text = file.bytes.substr(0, kRead);
  std::string password = text.substr(0, text.find_first_of("\r\n"));
  if (password.empty())
    throw EEmptyPassword("The first line of " + path + " is empty: it must hold the FTP password.");
  return password;
}

void SayOnStandardError(const std::string& text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  const std::string line = text + "\r\n";
  DWORD written = 0;
  WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

int RunSilentSetup(const TSetupOptions& options, const TSetupControl& settings_in, TRunLog& log,
                   TfrmCopy* progress_window) {
  log.Line(settings_in.ProgramName + " Setup " + settings_in.Version +
           (progress_window ? ", with its progress window alone." : ", without windows."));
  const std::string unmet =
      UnmetCondition(settings_in.ProgramName, BuildSystemConditions(), ThisMachine());
  if (!unmet.empty()) {
    log.Error(unmet);
    return kExitFailed;
  }
  TSetupControl settings = settings_in;
  TSilentView view(log, progress_window);
  TInstallJournal journal;
  TTextFile install_log;
  try {
    TCompress comp;
    log.Line("Checking the setup program's files.");
    const TStringList files = CheckSetupArchive(comp, "");

    const TEarlierInstall earlier = FindEarlierInstall(settings.ProgramName, settings.Scope);
    const std::string dest = WithoutTrailingSeparators(
        !options.destination.empty()                 ? options.destination
        : earlier.found && !earlier.location.empty() ? earlier.location
                                                     : settings.TargetPath,
        kEitherSlash);

    // The credentials of the build that asks for them: both given, or none
    // stored.
    std::string user, password;
    if (settings.Custom && options.user_given) {
      user = options.user;
      password = ReadPasswordFile(options.password_file);
    } else if (settings.Custom) {
      log.Line("No /USER and /PASSFILE: no FTP credentials are stored.");
      settings.Custom = false;
    }

    log.Line("Installing into " + dest +
             (options.backup ? ", replaced files kept in Backup." : "."));
    TSilentAnswers answers(options, settings, log);
    PrepareRun(files, settings, dest, journal, answers);
    std::vector<TPendingFile> pending;
    TStringList file_list;
    TShortcut shortcut;
    shortcut.Options = kShortcutOptions;
    const std::string win_dir = PreparedUninstallerDirectory(settings.Scope);
    SetUpArchiveComponent(
        comp,
        [&](std::string& path, TCProcessMode) {
          CompCheckFile(view, install_log, win_dir, settings.Uninstaller, journal, pending, path);
        },
        [&](int32_t& percent) { CompShowProgress(view, percent); });
    const InstallationRun run{view,    settings, comp,     shortcut, file_list, install_log,
                              win_dir, user,     password, journal,  pending,   ""};
    std::string install_dir;
    const TRunOutcome outcome = InstallFiles(run, dest, options.backup, install_dir);
    view.HideProgressWindow();
    log.Line(settings.ProgramName + " has been installed.");
    if (!outcome.RestartNeeded()) return kExitInstalled;
    log.Line(kRestartNeededText);
    return kExitRestartNeeded;
  } catch (const ENewerVersionInstalled& e) {
    log.Error(e.what());
    return kExitNewerInstalled;
  } catch (const ESetupCancelled&) {
    // The view has said which file stayed in use.
  } catch (const std::exception& e) {
    log.Error(e.what());
  } catch (...) {
    log.Error("Setup stopped on an unexpected error.");
  }
  LogPutBack(log, RollBackInstallation(view, journal, install_log));
  view.HideProgressWindow();
  return kExitFailed;
}
