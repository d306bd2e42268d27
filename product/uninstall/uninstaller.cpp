#include "product/uninstall/uninstaller.h"

#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
#include <vector>

#include "base/os_seam.h"
#include "base/win_path.h"
#include "platform/boot_renames.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/install_scope.h"
#include "product/packager_keys.h"
#include "product/uninstall/packager_removal.h"
#include "shell/shell_link.h"
#include "shell/shortcut.h"
#include "texts/texts.h"

namespace {

using namespace install_layout;
using texts::TextId;

// Has the file deleted when the current user next logs on, by the command
// interpreter the RunOnce key starts. A path that the interpreter would
// read other than as it stands (a quote or "%") is not scheduled.
os::Status DeleteAtNextLogon(const std::string& name, const std::string& path) {
  if (path.find_first_of("\"%") != std::string::npos)
    return os::Status::FromSystem(ERROR_INVALID_NAME);
  char system[MAX_PATH];
  const UINT length = GetSystemDirectoryA(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return os::Status::FromSystem(length == 0 ? GetLastError() : ERROR_BUFFER_OVERFLOW);
  const std::string command =
      "\"" + JoinPath(std::string(system, length), "cmd.exe") + "\" /c del /f /q \"" + path + "\"";
  TRegistry reg(HKEY_CURRENT_USER);
  reg.SetAccess(KEY_SET_VALUE);
  if (const os::Status opened = reg.OpenKey(kRunOnceKey, true); !opened) return opened;
  try {
    reg.WriteString(name, command);
  } catch (const ERegistryException&) {
    return os::Status::FromSystem(ERROR_ACCESS_DENIED);
  }
  return {};
}

std::string UninstallKeyOf(const ProductFacts& product) {
  return kUninstallKeyRoot + product.ProgramName;
}

// A name from the log as it may be shown: control characters would garble
// the report, so they are shown as "?".
std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

// The key under which a path is remembered as seen: its canonical form (or,
// for a name that has none, the name itself), letters A to Z in upper case.
std::string SeenKey(const std::string& canonical, const std::string& logged) {
  return UpperAZ(canonical.empty() ? logged : canonical);
}

class Remover {
 public:
  Remover(const ProductFacts& product, const Installation& installation,
          const InstallRecord& record, const UninstallerPlace& place,
          const TUninstallProgress& progress)
      : product_(product),
        installation_(installation),
        record_(record),
        place_(place),
        progress_(progress),
        dir_(LookUpDirectory(installation.directory)),
        tree_(dir_),
        program_(JoinPath(installation.directory, product.ExeName)),
        work_(JoinPath(installation.directory, kSetupWorkDirName)),
        entry_root_(EntryRoot(installation.scope)),
        entry_root_name_(EntryRootName(installation.scope)),
        classes_(ClassesPlace(installation.scope)) {}

  UninstallReport Run() {
    const size_t total = record_.copied.size() + record_.created.size();
    size_t done = 0;
    for (const std::string& p : record_.copied) {
      RemoveInstalledFile(p);
      Done(++done, total);
    }
    for (const std::string& p : record_.created) {
      if (const auto shortcut = OwnShortcutAt(p))
        RemoveShortcut(p, *shortcut);
      else
        RemoveInstalledFile(p);
      Done(++done, total);
    }
    RemoveSetupWorkDirectory();
    RemoveAppPath();
    if (product_.RegisterExt) RestoreFtpValues();
    RemovePackagerValues();
    RemoveCredentials();
    // A file that stayed (in use, read-only) can be removed by running the
    // uninstaller again: the log, the uninstall entry and the uninstaller
    // itself stay for that.
    report_.kept_for_another_run = !report_.not_removed.empty();
    if (!report_.kept_for_another_run) RemoveOwnFile(installation_.log_path);
    RemoveDirectories();
    if (!report_.kept_for_another_run) {
      DeleteKeyChecked(entry_root_, entry_root_name_, UninstallKeyOf(product_));
      ScheduleUninstaller();
    }
    return std::move(report_);
  }

 private:
  void Done(size_t done, size_t total) {
    if (progress_) progress_(done, total);
  }

  bool FirstTime(const std::string& canonical, const std::string& logged) {
    return seen_.insert(SeenKey(canonical, logged)).second;
  }

  void Record(const std::string& path, const TRemovalOutcome& outcome) {
    switch (outcome.result) {
      case TRemoval::kRemoved:
        report_.removed.push_back(path);
        break;
      case TRemoval::kAbsent:
      case TRemoval::kNotEmpty:
        break;
      case TRemoval::kRefused:
        report_.not_removed.push_back(path + ": not removed, " + outcome.reason);
        break;
      case TRemoval::kFailed:
        report_.not_removed.push_back(path + ": " + outcome.reason);
        break;
    }
  }

  void LeaveAlone(const std::string& logged, const std::string& why) {
    report_.left_alone.push_back(Printable(logged) + ": " + why);
  }

  // A file the log says was copied or made: removed only inside the
  // installation directory. The log itself and the setup's work directory
  // are never a line's to remove: they go as what they are.
  void RemoveInstalledFile(const std::string& logged) {
    const std::string path = CanonicalPath(logged);
    if (!FirstTime(path, logged)) return;
    if (path.empty() || !IsBelow(path, installation_.directory)) {
      LeaveAlone(logged, "not part of the installation in " + installation_.directory);
      return;
    }
    if (SameFileName(path, installation_.log_path) || SameFileName(path, work_) ||
        IsBelow(path, work_))
      return;
    RemovePendingReplacement(path);
    RemoveOwnFile(path);
  }

  // A file that a setup left to be replaced when Windows next starts (it was
  // in use): the new file beside it goes too, its schedule first, so that
  // the restart brings back nothing of a product that was removed.
  void RemovePendingReplacement(const std::string& path) {
    const std::string pending = PendingReplacementPath(path);
    if (tree_.Inspect(pending).place != TPlace::kFile) return;
    if (const os::Status cancelled = CancelBootRenames(pending); !cancelled) {
      report_.not_removed.push_back(
          msg::SystemFailure(pending + ": its replacement when Windows next starts", cancelled));
      return;
    }
    Record(pending, tree_.RemoveFile(pending));
  }

  void RemoveOwnFile(const std::string& path) {
    const TRemovalOutcome outcome = tree_.RemoveFile(path);
    Record(path, outcome);
    if (outcome.result == TRemoval::kRemoved)
      for (std::string d = ParentDirectory(path); IsBelow(d, installation_.directory);
           d = ParentDirectory(d))
        directories_.insert(d);
  }

  // The work directory that a setup which was stopped (killed, say) left in
  // the installation directory: its files are the setup's own. A link or a
  // file of its name is ours to remove too, itself, never what it leads to.
  void RemoveSetupWorkDirectory() {
    switch (tree_.Inspect(work_).place) {
      case TPlace::kMissing:
        return;
      case TPlace::kDirectory:
        // The names only: each is removed relative to the directory checked.
        for (const std::string& f : FilesIn(work_).value_or(std::vector<std::string>()))
          RemoveOwnFile(f);
        directories_.insert(work_);
        return;
      case TPlace::kFile:
        RemoveOwnFile(work_);
        return;
      case TPlace::kLinkToFile:
      case TPlace::kRefused: {
        // Not the setup's directory, so nothing that keeps the removal from
        // its end when the system will not remove the link itself.
        const TRemovalOutcome outcome = tree_.RemoveLink(work_);
        if (outcome.result == TRemoval::kRemoved)
          report_.removed.push_back(work_);
        else if (outcome.result != TRemoval::kAbsent)
          LeaveAlone(work_, "a link in place of the setup's work directory, not removed: " +
                                outcome.reason);
        return;
      }
    }
  }

  // The product's own shortcut files that may exist: its name in each shell
  // folder the setup writes into, as the setup finds them. A folder that
  // cannot be found has no shortcut of the product.
  const std::vector<std::string>& OwnShortcuts() {
    if (!shortcuts_) {
      shortcuts_.emplace();
      for (const std::string& folder : product_.PossibleShortcutFolders(installation_.scope)) {
        try {
          const std::string path = CanonicalPath(ShortcutFilePath(folder, product_.ProgramName));
          if (!path.empty()) shortcuts_->push_back(path);
        } catch (const Exception&) {
        }
      }
    }
    return *shortcuts_;
  }

  std::optional<std::string> OwnShortcutAt(const std::string& logged) {
    const std::string path = CanonicalPath(logged);
    for (const std::string& s : OwnShortcuts())
      if (!path.empty() && SameFileName(path, s)) return s;
    return std::nullopt;
  }

  // A shortcut goes only when it is a shell link to the product's program.
  void RemoveShortcut(const std::string& logged, const std::string& path) {
    if (!FirstTime(path, logged)) return;
    const std::string program = CanonicalPath(program_);
    const TRemovalOutcome outcome = RemoveFileBelow(
        LookUpDirectory(ParentDirectory(path)), path, [&](const std::string& resolved) {
          const std::string target = CanonicalPath(ReadShellLinkPath(resolved));
          return !target.empty() && SameFileName(target, program)
                     ? std::string()
                     : "it is not a shortcut to " + program_;
        });
    if (outcome.result == TRemoval::kRefused)
      LeaveAlone(path, outcome.reason);
    else
      Record(path, outcome);
  }

  // The directories that the removals left empty, deepest first, then Backup
  // and the installation directory itself: only empty ones go, and nothing
  // above the installation directory.
  void RemoveDirectories() {
    const std::string backup = JoinPath(installation_.directory, kBackupDirName);
    directories_.insert(backup);
    std::vector<std::string> order(directories_.begin(), directories_.end());
    std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
      return std::count(a.begin(), a.end(), '\\') > std::count(b.begin(), b.end(), '\\');
    });
    order.push_back(installation_.directory);
    for (const std::string& d : order) {
      const TRemovalOutcome outcome = tree_.RemoveDirectory(d);
      const bool setups_own = SameFileName(d, backup) || SameFileName(d, installation_.directory);
      if (outcome.result == TRemoval::kRemoved)
        report_.removed.push_back(d + "\\");
      else if (outcome.result == TRemoval::kNotEmpty && setups_own && !report_.kept_for_another_run)
        report_.kept_directories.push_back(d + "\\");
      else if (outcome.result != TRemoval::kNotEmpty)
        Record(d + "\\", outcome);
    }
  }

  void DeleteKeyChecked(HKEY root, const std::string& root_name, const std::string& key) {
    TRegistry reg(root);
    if (!reg.KeyExists(key)) return;
    reg.DeleteKey(key);
    if (reg.KeyExists(key))
      report_.not_removed.push_back(root_name + "\\" + key + ": cannot be deleted");
    else
      report_.removed.push_back(root_name + "\\" + key);
  }

  // The program's application path, while it still names this installation.
  void RemoveAppPath() {
    const std::string key = kAppPathsKeyRoot + product_.ExeName;
    TRegistry reg(entry_root_);
    reg.SetAccess(KEY_QUERY_VALUE);
    if (!reg.OpenKey(key, false)) return;
    std::string value;
    try {
      value = reg.ReadString("");
    } catch (const ERegistryException&) {
      return;  // not a text: not the setup's
    }
    reg.CloseKey();
    if (!SameFileName(CanonicalPath(value), CanonicalPath(program_))) return;
    DeleteKeyChecked(entry_root_, entry_root_name_, key);
  }

  // The ftp protocol's keys: where they still hold what the setup wrote for
  // this installation, the values they held before are put back (or, when
  // they had none, the setup's value is deleted). What the uninstall entry
  // keeps of them is put back only as plain text of bounded length
  // (RestorableText): anyone who could write the entry could otherwise
  // make the protocol's command whatever he liked.
  void RestoreFtpValues() {
    TRegistry entry(entry_root_);
    entry.SetAccess(KEY_QUERY_VALUE);
    entry.OpenKey(UninstallKeyOf(product_), false);
    const auto previous_icon = entry.ReadValue(kPreviousFtpIconValue);
    const auto previous_open = entry.ReadValue(kPreviousFtpOpenValue);
    RestoreFtpValue(kFtpIconKey, {FtpIconData(program_)}, previous_icon);
    RestoreFtpValue(kFtpOpenKey, {FtpOpenData(program_), FtpOpenDataUnquoted(program_)},
                    previous_open);
  }

  void RestoreFtpValue(const std::string& key, std::initializer_list<std::string> ours,
                       const std::optional<TRegistryValue>& previous) {
    TRegistry reg(classes_.root);
    reg.SetAccess(KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (!reg.OpenKey(classes_.prefix + key, false)) return;
    std::string value;
    try {
      value = reg.ReadString("");
    } catch (const ERegistryException&) {
      return;
    }
    if (std::none_of(ours.begin(), ours.end(),
                     [&](const std::string& o) { return SameFileName(value, o); }))
      return;  // another program's now
    const std::string name = classes_.shown + key + " (default value)";
    const std::optional<std::string> text = previous ? RestorableText(*previous) : std::nullopt;
    if (text) {
      std::vector<uint8_t> data(text->begin(), text->end());
      data.push_back(0);
      const TRegistryValue restored{REG_SZ, std::move(data)};
      try {
        reg.WriteValue("", restored);
      } catch (const ERegistryException&) {
      }
      if (reg.ReadValue("") == restored)
        report_.removed.push_back(name + ", put back as it was before");
      else
        report_.not_removed.push_back(name + ": cannot be put back as it was before");
      return;
    }
    if (previous)
      report_.left_alone.push_back(name + ": the value it held before is not put back, as it is " +
                                   "not plain text of at most " +
                                   std::to_string(kMaxRestorableText) + " characters");
    reg.DeleteValue("");
    if (reg.ValueExists("")) {
      report_.not_removed.push_back(name + ": cannot be deleted");
      return;
    }
    report_.removed.push_back(name);
    reg.CloseKey();
    if (classes_.root != HKEY_CLASSES_ROOT) RemoveEmptyClassesKeys(key);
  }

  // The keys a per-user installation made in the user's own classes for the
  // protocol, from the value's key up to the protocol's own, while they hold
  // nothing.
  void RemoveEmptyClassesKeys(const std::string& key) {
    TRegistry reg(classes_.root);
    reg.SetAccess(KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
    for (std::string k = key;; k = ParentDirectory(k)) {
      const std::string full = classes_.prefix + k;
      if (reg.OpenKey(full, false)) {
        const bool empty = reg.IsEmpty();
        reg.CloseKey();
        if (!empty) return;
        reg.DeleteKeyWithoutSubkeys(full);
      }
      if (k.find('\\') == std::string::npos) return;
    }
  }

  // The file associations and the packager's own values, with what they
  // replaced put back.
  void RemovePackagerValues() {
    TPackagerRemoval removal =
        RemovePackagerRegistry(product_, installation_.directory, installation_.scope);
    auto append = [](std::vector<std::string>& to, std::vector<std::string>& from) {
      to.insert(to.end(), from.begin(), from.end());
    };
    append(report_.removed, removal.removed);
    append(report_.not_removed, removal.not_removed);
    append(report_.left_alone, removal.left_alone);
  }

  // The stored credentials, when the log says they were written: only the
  // values the setup writes, and the key once nothing else is in it.
  void RemoveCredentials() {
    const std::string& key = product_.CredentialsKey;
    if (key.empty() || !SameFileName(record_.reg_key, key)) return;
    TRegistry reg(HKEY_CURRENT_USER);
    reg.SetAccess(KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_ENUMERATE_SUB_KEYS);
    if (!reg.OpenKey(key, false)) return;
    for (const std::string value : {kCredentialsUserValue, kCredentialsPasswordValue}) {
      if (!reg.ValueExists(value)) continue;
      reg.DeleteValue(value);
      const std::string name = "HKEY_CURRENT_USER\\" + key + " (" + value + ")";
      if (reg.ValueExists(value))
        report_.not_removed.push_back(name + ": cannot be deleted");
      else
        report_.removed.push_back(name);
    }
    const bool empty = reg.IsEmpty();
    reg.CloseKey();
    if (empty) DeleteKeyChecked(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", key);
  }

  // The uninstaller that the setup put into the Windows directory (the
  // user's own for a per-user installation), when that is the one running:
  // it goes when Windows next starts, or, for one user, at that user's next
  // logon, as the user may schedule nothing for the machine.
  void ScheduleUninstaller() {
    const std::string own = JoinPath(place_.win_dir, product_.Uninstaller);
    if (place_.self_path.empty() ||
        !SameFileName(CanonicalPath(place_.self_path), CanonicalPath(own)))
      return;
    const os::Status scheduled =
        installation_.scope == ProductScope::kUser
            ? DeleteAtNextLogon(product_.ProgramName + kRunOnceUninstallerSuffix, place_.self_path)
            : DeleteWhenWindowsStarts(place_.self_path);
    if (scheduled) {
      report_.scheduled.push_back(place_.self_path);
      report_.scheduled_at_logon = installation_.scope == ProductScope::kUser;
    } else {
      report_.not_removed.push_back(msg::SystemFailure(place_.self_path, scheduled));
    }
  }

  const ProductFacts& product_;
  const Installation& installation_;
  const InstallRecord& record_;
  const UninstallerPlace& place_;
  const TUninstallProgress& progress_;
  const TTrustedDirectory dir_;
  TGuardedTree tree_;
  const std::string program_;
  const std::string work_;
  const HKEY entry_root_;
  const std::string entry_root_name_;
  const TClassesPlace classes_;
  std::set<std::string> seen_;
  std::set<std::string> directories_;
  std::optional<std::vector<std::string>> shortcuts_;
  UninstallReport report_;
};

}  // namespace

namespace {

// The installation an entry of the scope names, if the product has one there.
std::optional<Installation> EntryOfScope(const ProductFacts& product, ProductScope scope) {
  TRegistry reg(EntryRoot(scope));
  reg.SetAccess(KEY_QUERY_VALUE);
  if (!reg.OpenKey(UninstallKeyOf(product), false)) return std::nullopt;
  std::string location, recorded;
  try {
    location = reg.ReadString(kInstallLocationValue);
    recorded = reg.ReadString(kInstallScopeValue);
  } catch (const ERegistryException&) {
  }
  // Entries written before the scope was recorded are all the machine's.
  if (recorded.empty() ? scope != ProductScope::kMachine : ScopeFromText(recorded) != scope)
    throw EDamagedInstallLog("The entry of " + product.ProgramName + " below " +
                             EntryRootName(scope) + " says it is for " + Printable(recorded) +
                             ", not for " + ScopeText(scope) + ".");
  Installation installation;
  installation.scope = scope;
  installation.directory = CanonicalPath(location);
  if (installation.directory.empty())
    throw ENotInstalled("The entry of " + product.ProgramName +
                        " in the list of installed programs does not say where it is installed.");
  installation.log_path = JoinPath(installation.directory, kInstallLogName);
  return installation;
}

}  // namespace

Installation LocateInstallation(const ProductFacts& product, const std::string& log_path) {
  std::optional<Installation> found;
  for (const ProductScope scope : {ProductScope::kUser, ProductScope::kMachine}) {
    std::optional<Installation> entry = EntryOfScope(product, scope);
    if (!entry) continue;
    const bool named = SameFileName(CanonicalPath(log_path), entry->log_path);
    if (!found || named) found = std::move(entry);
    if (named) break;
  }
  if (!found)
    throw ENotInstalled(
        product.ProgramName +
        " is not in the list of installed programs, so there is nothing to remove.");
  Installation& installation = *found;
  if (!SameFileName(CanonicalPath(log_path), installation.log_path))
    throw EDamagedInstallLog("The install log " + Printable(log_path) +
                             " is not the one of the installation in " + installation.directory +
                             ".");
  const TTrustedDirectory dir = LookUpDirectory(installation.directory);
  if (dir.is_link)
    throw EDamagedInstallLog("The installation directory " + installation.directory +
                             " is a link to " + dir.resolved + ".");
  return installation;
}

void CheckRecordIsOf(const ProductFacts& product, const InstallRecord& record) {
  if (record.app_name != product.ProgramName)
    throw EDamagedInstallLog("The install log is not one of " + product.ProgramName +
                             ": it names " + Printable(record.app_name) + ".");
}

bool KeptSettingsFile(const ProductFacts& product, const Installation& installation,
                      const InstallRecord& record) {
  if (product.SettingsFile.empty()) return false;
  const std::string settings = JoinPath(installation.directory, product.SettingsFile);
  auto names = [&](const std::vector<std::string>& paths) {
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
      return SameFileName(CanonicalPath(p), settings);
    });
  };
  return names(record.created) && !names(record.copied) && FileExists(settings);
}

UninstallReport Uninstall(const ProductFacts& product, const Installation& installation,
                          const InstallRecord& record, const UninstallerPlace& place,
                          const TUninstallProgress& progress) {
  return Remover(product, installation, record, place, progress).Run();
}

std::string FormatReport(const std::string& app_name, const UninstallReport& report) {
  std::string text;
  text = texts::Format(report.Complete() ? TextId::RemovedAll : TextId::RemovedExcept, {app_name});
  auto section = [&](TextId title, const std::vector<std::string>& items, size_t max_items) {
    if (items.empty()) return;
    text += "\r\n\r\n";
    text += texts::Text(title);
    for (size_t i = 0; i < items.size() && i < max_items; ++i) text += "\r\n    " + items[i];
    if (items.size() > max_items)
      text +=
          "\r\n    " + texts::Format(TextId::AndMore, {std::to_string(items.size() - max_items)});
  };
  section(TextId::CouldNotBeRemoved, report.not_removed, 20);
  if (report.kept_for_another_run)
    text += "\r\n\r\n" + texts::Format(TextId::KeptForAnotherRun, {app_name});
  section(TextId::RemovedSection, report.removed, 25);
  section(report.scheduled_at_logon ? TextId::RemovedAtLogon : TextId::RemovedAtRestart,
          report.scheduled, 5);
  section(TextId::KeptDirectories, report.kept_directories, 5);
  section(TextId::LeftAlone, report.left_alone, 10);
  return text;
}
