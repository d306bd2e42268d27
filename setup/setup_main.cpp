// The program entry: COM for the GUI thread, the application object, the main
// window and the hidden progress window, then the message loop, which shows the
// main window and delivers the message that starts the wizard. The command
// line's options (setup/command_line.h) may ask for the list of options, a
// destination, or an installation without any window. One setup of the
// product runs at a time (platform/single_instance.h); the exit status says
// how the setup ended (setup/exit_status.h), also when something fails that
// nothing else caught.
#include <windows.h>

#include <cctype>
#include <exception>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/elevation.h"
#include "platform/log_target.h"
#include "platform/single_instance.h"
#include "platform/user_language.h"
#include "product/exit_status.h"
#include "product/product_facts.h"
#include "setup/command_line.h"
#include "setup/copy_form.h"
#include "setup/install_scope_choice.h"
#include "setup/main_form.h"
#include "setup/silent_setup.h"
#include "setup/system_conditions.h"
#include "shell/uptshell95.h"
#include "texts/texts.h"

namespace {

// True when the command tail asks for silence, even where the rest of it
// cannot be read: then nothing may be shown.
bool AsksForSilence(const std::string& tail) {
  std::string padded = " " + tail + " ";
  for (char& c : padded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return padded.find(" /S ") != std::string::npos || padded.find(" /SILENT ") != std::string::npos;
}

// The run's log that /LOG= names, opened before anything is written: a name
// that cannot be used is a mistake of the command line. False when refused.
bool OpenRunLog(const TSetupControl& settings, TRunLog& log) {
  if (SetupOptions.log_file.empty()) return true;
  TLogTarget target =
      OpenLogTarget(SetupOptions.log_file, RunLogSignature(settings.ProgramName), kRunLogTimeWidth);
  if (!target.handle.valid()) {
    const std::string text =
        "Setup cannot write its log to " + SetupOptions.log_file + ": " + target.problem + ".";
    if (SetupOptions.silent)
      SayOnStandardError(text);
    else
      ShowMessageDlg(text, TMsgDlgType::mtError);
    return false;
  }
  log.Attach(std::move(target.handle), SetupOptions.log_file);
  return true;
}

// The setup itself; an exception that leaves it is the caller's.
int RunSetup(const std::string& tail) {
  // Made before the application, so that COM ends after every window.
  std::optional<UPTShell95> com;
  TApplication app;
  TSetupControl settings = BuildSetupControl();
  // As built, before the run's scope narrows it: the options box lists every
  // scope the product may be installed for.
  const TSetupControl as_built = settings;
  // The user's language, unless the command line names another.
  texts::SetLanguage(UserLanguage());
  texts::OverrideTexts(product_facts::kTexts);
  try {
    SetupOptions = ParseSetupCommandLine(tail);
    if (SetupOptions.language) texts::SetLanguage(*SetupOptions.language);
    SetupScope = ChooseScope(settings, SetupOptions, RunningAsLocalSystem());
  } catch (const EInvalidCommandLine& e) {
    if (AsksForSilence(tail)) {
      SayOnStandardError(e.what());
    } else {
      app.Initialize();
      ShowMessageDlg(std::string(e.what()) + "\r\n\r\n" + SetupUsage(as_built),
                     TMsgDlgType::mtError, TMsgDlgText::kColumns);
    }
    return kExitInvalidCommandLine;
  }
  // A machine-wide installation needs administrator rights: without them
  // the setup starts itself again with them and ends as that copy ends. A
  // product that may be installed either way is installed for the user
  // alone when the rights are not given.
  if (!SetupOptions.help && NeedsElevation(*SetupScope, RunningElevated())) {
    int refused = kExitFailed;
    std::string why;
    try {
      return RunElevatedCopy(tail, kSetupElevationDeclined, kSetupElevationFailed);
    } catch (const EElevationDeclined& e) {
      refused = kExitCancelled;
      why = e.what();
    } catch (const EElevationFailed& e) {
      why = e.what();
    }
    if (settings.Scope != ProductScope::kEither || SetupOptions.all_users) {
      if (SetupOptions.silent) {
        SayOnStandardError(why);
      } else {
        app.Initialize();
        ShowMessageDlg(why, TMsgDlgType::mtError);
      }
      return refused;
    }
    SetupOptions.current_user = true;
    SetupScope = ChooseScope(settings, SetupOptions, false);
  }
  settings = BuildSetupControl();
  // A silent run shows no window, so it loads no common controls and takes
  // COM's apartment that makes no window either: under Wine the first
  // window, or the common controls' loading, starts the desktop process and
  // waits for it (some 0.3 s).
  const bool windowless = SetupOptions.silent && !SetupOptions.progress_only;
  com.emplace(windowless ? TComApartment::kMultiThreaded : TComApartment::kSingleThreaded);
  if (!windowless) app.Initialize();
  if (SetupOptions.help) {
    if (!SetupOptions.silent)
      ShowMessageDlg(SetupUsage(as_built), TMsgDlgType::mtInformation, TMsgDlgText::kColumns);
    return kExitInstalled;
  }
  const TSingleInstance single(settings.ProgramName + " Setup");
  if (!single.First()) {
    const std::string text =
        settings.ProgramName + " Setup is already running. Finish or cancel it first.";
    if (SetupOptions.silent)
      SayOnStandardError(text);
    else
      app.ShowException(Exception(text));
    return kExitAlreadyRunning;
  }
  if (!OpenRunLog(settings, SetupRunLog)) return kExitInvalidCommandLine;
  if (windowless) return RunSilentSetup(SetupOptions, settings, SetupRunLog);
  if (SetupOptions.silent) {
    // The progress window alone; its Cancel asks nothing, so it is off.
    app.CreateForm<TfrmCopy>();
    frmCopy->btnCancel.SetEnabled(false);
    return RunSilentSetup(SetupOptions, settings, SetupRunLog, frmCopy);
  }
  SetupRunLog.Line(settings.ProgramName + " Setup " + settings.Version + ", with its wizard.");
  // A machine the product cannot run on is told so before the wizard asks
  // anything.
  const std::string unmet =
      UnmetCondition(settings.ProgramName, BuildSystemConditions(), ThisMachine());
  if (!unmet.empty()) {
    SetupRunLog.Error(unmet);
    ShowMessageDlg(unmet, TMsgDlgType::mtError);
    return kExitFailed;
  }
  try {
    app.CreateForm<TfrmMain>();
    app.CreateForm<TfrmCopy>();
    app.Run();
  } catch (const std::exception& e) {
    app.ShowException(e);
    return kExitFailed;
  }
  return ExitStatus;
}

// The last line: whatever ends the program without its own handling ends it
// with the failure status, never with the runtime's abort.
[[noreturn]] void EndOnUnhandledException() {
  SayOnStandardError("Setup stopped on an unexpected error.");
  ExitProcess(kExitFailed);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  std::set_terminate(EndOnUnhandledException);
  const std::string tail = command_line ? command_line : "";
  try {
    return RunSetup(tail);
  } catch (const std::exception& e) {
    SayOnStandardError(std::string("Setup stopped: ") + e.what());
  } catch (...) {
    SayOnStandardError("Setup stopped on an unexpected error.");
  }
  return kExitFailed;
}
