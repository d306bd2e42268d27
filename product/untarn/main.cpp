// The product's uninstaller (untarn.exe for Tarnlink), built for each
// product with its facts. The system's list of installed programs starts it
// with the install log's path as the whole command tail (unquoted, perhaps
// with blanks), after "/S " for a removal without the question and the report
// (its quiet command). It asks once, removes what the log records, and says
// what it removed and what it could not; the exit status is 0 when everything
// went, 1 when something stayed, 2 when the log is missing, damaged or not
// the one of the installation the list of installed programs names (then
// nothing is removed), 1602 when the user answered No, and 1618 when another
// removal of the product is under way.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "base/win_path.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/elevation.h"
#include "platform/files.h"
#include "platform/single_instance.h"
#include "platform/user_language.h"
#include "product/exit_status.h"
#include "product/install_layout.h"
#include "product/install_record.h"
#include "product/install_scope.h"
#include "product/product_facts.h"
#include "product/uninstall/progress_window.h"
#include "product/uninstall/stopped_setup.h"
#include "product/uninstall/uninstaller.h"
#include "shell/uptshell95.h"
#include "texts/texts.h"

using texts::TextId;

namespace {

constexpr char kElevationDeclined[] = "The removal needs administrator rights.";
constexpr char kElevationFailed[] =
    "The uninstaller could not start itself with administrator rights";

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  const size_t last = s.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The command tail: "/S " for a removal without the question and the
// report and "/LANG=CODE " for the language of its texts (as the setup takes
// it), in either order, then the log's path, the whole rest (perhaps quoted).
struct Arguments {
  bool silent = false;
  std::optional<texts::Language> language;
  std::string log_path;
};

// True when s begins with the word (any case) followed by a blank or its end.
bool StartsWithWord(const std::string& s, const std::string& word) {
  return s.size() >= word.size() && _strnicmp(s.c_str(), word.c_str(), word.size()) == 0 &&
         (s.size() == word.size() || s[word.size()] == ' ' || s[word.size()] == '\t');
}

Arguments ArgumentsFrom(const char* tail) {
  Arguments a;
  std::string s = Trimmed(tail ? tail : "");
  const std::string option = install_layout::kSilentUninstallOption;
  const std::string lang = "/LANG=";
  for (;;) {
    if (!a.silent && StartsWithWord(s, option)) {
      a.silent = true;
      s = Trimmed(s.substr(option.size()));
    } else if (!a.language && s.size() > lang.size() &&
               _strnicmp(s.c_str(), lang.c_str(), lang.size()) == 0) {
      // A code that is not one of ours leaves the user's language.
      const size_t end = s.find_first_of(" \t");
      a.language =
          texts::ParseLanguage(s.substr(lang.size(), end - lang.size())).value_or(UserLanguage());
      s = end == std::string::npos ? std::string() : Trimmed(s.substr(end));
    } else {
      break;
    }
  }
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  a.log_path = s;
  return a;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  const Arguments args = ArgumentsFrom(command_line);
  // The shortcuts are read through the shell's link object. A silent removal
  // shows no window, so it loads no common controls and takes COM's
  // apartment that makes no window either: under Wine the first window, or
  // the common controls' loading, starts the desktop process and waits for
  // it (some 0.3 s).
  UPTShell95 com(args.silent ? TComApartment::kMultiThreaded : TComApartment::kSingleThreaded);
  TApplication app;
  if (!args.silent) app.Initialize();
  // The language of whoever removes the product: the user's, or /LANG='s.
  texts::SetLanguage(args.language.value_or(UserLanguage()));
  texts::OverrideTexts(product_facts::kTexts);
  app.Title = texts::Text(TextId::UninstallCaption);
  try {
    // The product this uninstaller is built for, from its description.
    const ProductFacts product = product_facts::ThisProduct();
    // Out of the installation directory, so that it can be removed.
    SetCurrentDirectoryA(WindowsDirectory().c_str());
    // Silent: nothing is shown, the exit status tells.
    auto say = [&](const std::string& text, TMsgDlgType type) {
      if (!args.silent) ShowMessageDlg(text, type);
    };
    // A machine-wide installation is removed with administrator rights:
    // without them the uninstaller starts itself again with them, before it
    // takes the one removal's place. A per-user one needs none.
    if (!RunningElevated()) {
      try {
        if (LocateInstallation(product, args.log_path).scope == ProductScope::kMachine)
          return RunElevatedCopy(command_line ? command_line : "", kElevationDeclined,
                                 kElevationFailed);
      } catch (const EElevationDeclined&) {
        return kExitCancelled;
      } catch (const EElevationFailed& e) {
        say(e.what(), TMsgDlgType::mtError);
        return kExitSomethingStayed;
      } catch (const Exception&) {
        // Said below, as without the raise.
      }
    }
    // One removal at a time: a second one would find the first's files
    // going and keep the log for nothing.
    const TSingleInstance single(product.ProgramName + " Uninstall");
    if (!single.First()) {
      say(texts::Format(TextId::AlreadyRemoving, {product.ProgramName}),
          TMsgDlgType::mtInformation);
      return kExitAlreadyRunning;
    }
    auto finish = [&](const UninstallReport& report) {
      say(FormatReport(product.ProgramName, report),
          report.Complete() ? TMsgDlgType::mtInformation : TMsgDlgType::mtWarning);
      return report.Complete() ? kExitRemoved : kExitSomethingStayed;
    };
    UninstallerPlace place{ProgramFilePath(), ""};
    const std::string& log_path = args.log_path;
    if (log_path.empty()) {
      say(texts::Text(TextId::NoInstallLog), TMsgDlgType::mtError);
      return kExitDamagedLog;
    }
    Installation installation;
    InstallRecord record;
    TStoppedSetup stopped;
    try {
      installation = LocateInstallation(product, log_path);
      place.win_dir =
          WithoutTrailingSeparators(UninstallerDirectory(installation.scope), kBackslash);
      stopped = PutBackStoppedSetup(product, installation, place);
      if (!stopped.entry_left) return finish(stopped.report);
      record = ReadInstallLog(installation.log_path);
      CheckRecordIsOf(product, record);
    } catch (const Exception& e) {
      say(texts::Format(TextId::NothingRemoved, {e.what()}), TMsgDlgType::mtError);
      return kExitDamagedLog;
    }
    const std::string question = KeptSettingsFile(product, installation, record)
                                     ? texts::Format(TextId::RemoveQuestionWithSettings,
                                                     {product.ProgramName, product.SettingsFile})
                                     : texts::Format(TextId::RemoveQuestion, {product.ProgramName});
    if (!args.silent && ConfirmDlg(question) != mrYes) return kExitCancelled;
    UninstallReport report;
    {
      // A long removal shows its progress (never a silent one), until the
      // report.
      TUninstallProgressWindow progress(app, product.ProgramName);
      report =
          Uninstall(product, installation, record, place,
                    args.silent ? TUninstallProgress() : TUninstallProgress(std::ref(progress)));
    }
    return finish(Joined(stopped.report, std::move(report)));
  } catch (const std::exception& e) {
    if (!args.silent) app.ShowException(e);
    return kExitSomethingStayed;
  }
}
