#include "product/journal/stopped_run.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "base/win_path.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/packager_keys.h"
#include "shell/shell_link.h"
#include "shell/shortcut.h"

namespace {

using namespace install_layout;

// The longest text the setup writes into a value it records (paths and
// command lines of a few paths).
constexpr size_t kMaxTextBytes = 2048;

std::optional<std::string> TextOf(const TRegistryValue& value) {
  if (value.type != REG_SZ || value.data.size() > kMaxTextBytes) return std::nullopt;
  std::string text(value.data.begin(), value.data.end());
  text = text.substr(0, text.find('\0'));
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return std::nullopt;
  return text;
}

bool StartsWithName(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameFileName(text.substr(0, prefix.size()), prefix);
}

// A full path in its canonical form, as the setup writes its paths.
bool IsCanonicalPath(const std::string& text) {
  return !text.empty() && CanonicalPath(text) == text;
}

// A key with neither values nor subkeys.
bool IsEmptyKey(HKEY root, const std::string& key) {
  TRegistry reg(root);
  reg.SetAccess(KEY_QUERY_VALUE);
  return reg.OpenKey(key, false) && reg.IsEmpty();
}

// What a record names, as reports show it.
template <class Entry>
std::string NameOf(const Entry& e) {
  return e.path;
}
std::string NameOf(const TKeyMade& e) {
  return RootKeyName(e.root) + "\\" + e.key;
}
std::string NameOf(const TValueWritten& e) {
  return RootKeyName(e.root) + "\\" + e.key + " (" + e.name + ")";
}

class StoppedRun {
 public:
  StoppedRun(const ProductFacts& product, const TTrustedDirectory& install,
             const std::string& win_dir, const std::string& self_path, TLeftJournal& journal)
      : product_(product),
        install_(install),
        work_(JoinPath(install.path, kSetupWorkDirName)),
        windows_(LookUpDirectory(win_dir)),
        uninstaller_(CanonicalPath(JoinPath(win_dir, product.Uninstaller))),
        program_(JoinPath(install.path, product.ExeName)),
        self_path_(CanonicalPath(self_path)),
        journal_(journal),
        saved_(SavedFiles(journal.entries)) {
    // The user's folders or those of all users, whichever the stopped run used.
    for (const std::string& folder : product.PossibleShortcutFolders(ProductScope::kMachine)) {
      try {
        const std::string link = CanonicalPath(ShortcutFilePath(folder, product.ProgramName));
        if (!link.empty()) shortcuts_.push_back(link);
      } catch (const Exception&) {
        // A shell folder that cannot be found holds no shortcut of the product.
      }
    }
  }

  TPutBackReport Run() {
    const std::vector<TJournalEntry>& entries = journal_.entries;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
      std::visit([this](const auto& entry) { PutBack(entry); }, *e);
    RemoveTheWorkDirectory();
    return std::move(report_);
  }

 private:
  template <class Entry>
  void Refuse(const Entry& e, const std::string& why) {
    std::string name = NameOf(e);
    for (char& c : name)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    report_.refused.push_back(name + ": " + why);
  }

  void Outcome(const std::string& done, const std::string& failure) {
    if (failure.empty())
      report_.put_back.push_back(done);
    else
      report_.failed.push_back(failure);
  }

  void PutBack(const TWorkDirectoryMade& e) {
    if (!SameFileName(CanonicalPath(e.path), work_))
      return Refuse(e, "not the work directory in " + install_.path);
    RemoveTheWorkDirectory();
  }

  // Inside the installation directory, but not the work directory's own.
  bool InInstallation(const std::string& path) const {
    return IsBelow(path, install_.path) && !SameFileName(path, work_) && !IsBelow(path, work_);
  }

  bool IsOwnShortcut(const std::string& path) const {
    return std::any_of(shortcuts_.begin(), shortcuts_.end(),
                       [&](const std::string& s) { return SameFileName(path, s); });
  }

  bool IsLinkToProgram(const std::string& file) const {
    return SameFileName(CanonicalPath(ReadShellLinkPath(file)), program_);
  }

  void RemoveTheWorkDirectory() {
    if (done_work_) return;
    done_work_ = true;
    journal_.Delete();
    RemoveWorkDirectory(work_);
  }

  // A directory inside the installation, or one made on the way to it or to
  // one of the product's shortcuts (only when it is empty).
  void PutBack(const TDirectoryMade& e) {
    const std::string dir = CanonicalPath(e.path);
    if (dir.empty()) return Refuse(e, "not a full path");
    const bool on_the_way = SameFileName(dir, install_.path) || IsBelow(install_.path, dir) ||
                            std::any_of(shortcuts_.begin(), shortcuts_.end(),
                                        [&](const std::string& s) { return IsBelow(s, dir); });
    if (!on_the_way && !InInstallation(dir))
      return Refuse(e, "not a directory of the installation in " + install_.path);
    const std::string failure = PutBackDirectory(on_the_way ? LookUpDirectory(dir) : install_, dir);
    if (!failure.empty())
      report_.failed.push_back(failure);
    else if (!DirectoryExists(dir))
      report_.put_back.push_back(dir + "\\");
  }

  void PutBack(const TFileMade& e) {
    if (saved_.count(SavedKey(e.path))) return;  // its saved copy goes back over it
    // Nothing there (the run was stopped before it made the file): nothing
    // to do, and no need of the canonical form, which costs a walk of the
    // directories.
    if (!FileExists(e.path)) return;
    const std::string path = CanonicalPath(e.path);
    if (path.empty()) return Refuse(e, "not a full path");
    if (InInstallation(path)) return Outcome(path, PutBackFile(install_, path));
    if (SameFileName(path, uninstaller_)) {
      if (!self_path_.empty() && SameFileName(path, self_path_)) {
        // The uninstaller that runs: it goes when Windows next starts.
        if (DeleteWhenWindowsStarts(path))
          report_.scheduled.push_back(path);
        else
          report_.failed.push_back(path + ": cannot be removed when Windows next starts");
        return;
      }
      return Outcome(path, PutBackFile(windows_, path));
    }
    if (IsOwnShortcut(path)) {
      const TRemovalOutcome o = RemoveFileBelow(
          LookUpDirectory(ParentDirectory(path)), path, [&](const std::string& resolved) {
            return IsLinkToProgram(resolved) ? std::string()
                                             : "it is not a shortcut to " + program_;
          });
      if (o.result == TRemoval::kRefused) return Refuse(e, o.reason);
      if (o.result == TRemoval::kRemoved) report_.put_back.push_back(path);
      if (o.result == TRemoval::kFailed) report_.failed.push_back(path + ": " + o.reason);
      return;
    }
    Refuse(e, "not part of the installation in " + install_.path);
  }

  void PutBack(const TFileSaved& e) {
    const std::string path = CanonicalPath(e.path);
    const std::string saved = CanonicalPath(e.copy);
    if (path.empty() || saved.empty()) return Refuse(e, "not a full path");
    if (!SameFileName(ParentDirectory(saved), work_))
      return Refuse(e, "its copy " + saved + " is not in the work directory " + work_);
    const TPlace copy = InspectBelow(LookUpDirectory(work_), saved).place;
    if (copy != TPlace::kFile && copy != TPlace::kMissing)
      return Refuse(e, "its copy " + saved + " is not a plain file");
    const std::string done = path + ", put back as it was before";
    if (InInstallation(path)) return Outcome(done, PutBackSavedFile(install_, path, saved));
    if (SameFileName(path, uninstaller_))
      return Refuse(e,
                    "a copy from the work directory is not put into the Windows directory; "
                    "the product's uninstaller there stays");
    if (IsOwnShortcut(path)) {
      if (FileExists(saved) && !IsLinkToProgram(saved))
        return Refuse(e, "its copy is not a shortcut to " + program_);
      return Outcome(done, PutBackSavedFile(LookUpDirectory(ParentDirectory(path)), path, saved));
    }
    Refuse(e, "not part of the installation in " + install_.path);
  }

  // A file in use that was to be replaced when Windows next starts: only by
  // the new file of the setup's own name beside it, inside the installation.
  void PutBack(const TReplacedAtRestart& e) {
    const std::string path = CanonicalPath(e.path);
    const std::string pending = CanonicalPath(e.pending);
    if (path.empty() || pending.empty()) return Refuse(e, "not a full path");
    if (!InInstallation(path) || !SameFileName(pending, PendingReplacementPath(path)))
      return Refuse(e, "not a file of the installation in " + install_.path +
                           " replaced by the setup's new file beside it");
    Outcome(pending + ", no longer put in place when Windows next starts",
            PutBackReplacedAtRestart(install_, path, pending));
  }

  // The product's own keys: its uninstall entry, its application path, its
  // credentials.
  // A per-user installation has them below HKEY_CURRENT_USER, and the ftp
  // keys in the user's own classes.
  std::vector<std::pair<HKEY, std::string>> OwnKeys() const {
    std::vector<std::pair<HKEY, std::string>> keys;
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      keys.push_back({root, kUninstallKeyRoot + product_.ProgramName});
      keys.push_back({root, kAppPathsKeyRoot + product_.ExeName});
    }
    if (product_.RegisterExt)
      for (const char* key : {kFtpIconKey, kFtpOpenKey})
        keys.push_back({HKEY_CURRENT_USER, kUserClassesKey + std::string(key)});
    if (!product_.CredentialsKey.empty())
      keys.push_back({HKEY_CURRENT_USER, product_.CredentialsKey});
    // The class first: a key made for it goes with all the class holds.
    for (const TFileAssociation& a : product_.Associations)
      for (const std::string& key :
           {packager_values::ProgIDKey(a), packager_values::IconKey(a),
            packager_values::CommandKey(a), packager_values::ExtensionKey(a)})
        for (const HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) keys.push_back({hive, key});
    for (const TPackagerValue& v : product_.RegistryValues)
      keys.push_back({RootKeyOf(v.Root), v.Key});
    return keys;
  }

  // A key made on the way to one of the product's keys: the product's key
  // goes, and the keys on the way that hold nothing else then.
  static std::string PutBackKeysOnTheWay(HKEY root, const std::string& made,
                                         const std::string& own) {
    if (const std::string failure = PutBackKey(root, own); !failure.empty()) return failure;
    for (std::string k = ParentDirectory(own); k.size() >= made.size(); k = ParentDirectory(k)) {
      if (!IsEmptyKey(root, k)) break;
      TRegistry(root).DeleteKeyWithoutSubkeys(k);
      if (SameFileName(k, made)) break;
    }
    return {};
  }

  // Several of the product's keys may lie below one key made (the ftp keys
  // in the user's classes): the one of them that is there goes.
  void PutBack(const TKeyMade& e) {
    bool on_the_way = false;
    for (const auto& [root, own] : OwnKeys()) {
      if (root != e.root) continue;
      if (SameFileName(e.key, own))
        return Outcome(RootKeyName(root) + "\\" + own, PutBackKey(root, own));
      if (!StartsWithName(own, e.key + "\\")) continue;
      if (TRegistry(root).KeyExists(own))
        return Outcome(RootKeyName(root) + "\\" + own, PutBackKeysOnTheWay(root, e.key, own));
      on_the_way = true;
    }
    if (!on_the_way) Refuse(e, "not a key of " + product_.ProgramName);
  }

  // What the setup writes into each value of the product's keys.
  enum class Shape {
    kNone,  // not a value the setup writes
    kText,
    kProductName,
    kUninstallCommand,
    kQuietUninstallCommand,
    kProgram,
    kDirectory,
    kInstallDirectory,
    kNumber,
    kProtectedData,
    kPackagerValue,  // an association's or a packager's value, or what the entry keeps of one
  };

  // The roots an installation of either scope keeps its entry and classes in.
  static bool IsEntryRoot(HKEY root) {
    return root == HKEY_LOCAL_MACHINE || root == HKEY_CURRENT_USER;
  }

  bool IsPackagerValue(const TValueWritten& e) const {
    using namespace packager_values;
    const std::string entry = kUninstallKeyRoot + product_.ProgramName;
    for (const TFileAssociation& a : product_.Associations) {
      if (IsEntryRoot(e.root) && SameFileName(e.key, entry) && e.name == PreviousClassValue(a))
        return true;
      if (IsEntryRoot(e.root) && e.name.empty())
        for (const std::string& key : {ProgIDKey(a), IconKey(a), CommandKey(a), ExtensionKey(a)})
          if (SameFileName(e.key, key)) return true;
    }
    for (const TPackagerValue& v : product_.RegistryValues) {
      if (IsEntryRoot(e.root) && SameFileName(e.key, entry) && e.name == PreviousValueName(v))
        return true;
      if (e.root == RootKeyOf(v.Root) && SameFileName(e.key, v.Key) && e.name == v.Name)
        return true;
    }
    return false;
  }

  Shape ShapeOf(const TValueWritten& e) const {
    if (IsPackagerValue(e)) return Shape::kPackagerValue;
    const std::string& name = e.name;
    if (IsEntryRoot(e.root) && SameFileName(e.key, kUninstallKeyRoot + product_.ProgramName)) {
      if (name == "EstimatedSize" || name == "NoModify" || name == "NoRepair")
        return Shape::kNumber;
      if (name == "DisplayName") return Shape::kProductName;
      if (name == kUninstallStringValue) return Shape::kUninstallCommand;
      if (name == kQuietUninstallStringValue) return Shape::kQuietUninstallCommand;
      if (name == "DisplayIcon") return Shape::kProgram;
      if (name == kInstallLocationValue) return Shape::kInstallDirectory;
      if (name == kDisplayVersionValue || name == "Publisher" || name == "InstallDate" ||
          name == kPreviousFtpIconValue || name == kPreviousFtpOpenValue ||
          name == kInstallScopeValue)
        return Shape::kText;
      return Shape::kNone;
    }
    if (IsEntryRoot(e.root) && SameFileName(e.key, kAppPathsKeyRoot + product_.ExeName)) {
      if (name.empty()) return Shape::kProgram;
      return name == "Path" ? Shape::kDirectory : Shape::kNone;
    }
    if (e.root == HKEY_CURRENT_USER && !product_.CredentialsKey.empty() &&
        SameFileName(e.key, product_.CredentialsKey)) {
      if (name == kCredentialsUserValue) return Shape::kText;
      if (name == kCredentialsPasswordValue) return Shape::kProtectedData;
    }
    return Shape::kNone;
  }

  // Why an earlier value is not of the shape the setup writes; empty when
  // it is.
  std::string ShapeProblem(Shape shape, const TRegistryValue& v) const {
    if (shape == Shape::kNumber)
      return v.type == REG_DWORD && v.data.size() == 4 ? "" : "not a number of the setup's";
    if (shape == Shape::kPackagerValue)
      return KeepableValue(v) == v ? "" : "not a text or a number the setup puts back";
    if (shape == Shape::kProtectedData)
      return v.type == REG_BINARY ? "" : "not protected data of the setup's";
    const std::optional<std::string> text = TextOf(v);
    if (!text) return "not a text of the setup's";
    const std::string uninstaller = "\"" + uninstaller_ + "\" ";
    switch (shape) {
      case Shape::kProductName:
        return *text == product_.ProgramName ? "" : "not the product's name";
      case Shape::kUninstallCommand:
      case Shape::kQuietUninstallCommand:
        return StartsWithName(*text, shape == Shape::kUninstallCommand
                                         ? uninstaller
                                         : uninstaller + kSilentUninstallOption + " ")
                   ? ""
                   : "it does not start the product's uninstaller " + uninstaller_;
      case Shape::kProgram:
        return IsCanonicalPath(*text) && SameFileName(ExtractFileName(*text), product_.ExeName)
                   ? ""
                   : "not the product's program";
      case Shape::kInstallDirectory:
        return IsCanonicalPath(*text) && text->size() > 3 ? "" : "not a directory";
      case Shape::kDirectory:
        return IsCanonicalPath(*text) ? "" : "not a directory";
      default:
        return "";
    }
  }

  // The ftp protocol's keys: put back only where they still hold the
  // product's value, and only as what the uninstall entry kept (a machine
  // key, which only administrators write) or the product's own value.
  void PutBackFtpValue(const TValueWritten& e, bool icon) {
    if (!e.name.empty()) return Refuse(e, "not a value of the setup's");
    const std::vector<std::string> ours =
        icon ? std::vector<std::string>{FtpIconData(program_)}
             : std::vector<std::string>{FtpOpenData(program_), FtpOpenDataUnquoted(program_)};
    auto is_ours = [&](const std::optional<std::string>& text) {
      return text && std::any_of(ours.begin(), ours.end(),
                                 [&](const std::string& o) { return SameFileName(*text, o); });
    };
    TRegistry reg(e.root);
    reg.SetAccess(KEY_QUERY_VALUE);
    if (!reg.OpenKey(e.key, false)) return;
    const std::optional<TRegistryValue> now = reg.ReadValue("");
    if (!now || !is_ours(TextOf(*now))) return;  // another program's now
    if (e.previous) {
      // The entry of the same scope: the user's for the user's classes.
      TRegistry entry(e.root == HKEY_CLASSES_ROOT ? HKEY_LOCAL_MACHINE : e.root);
      entry.SetAccess(KEY_QUERY_VALUE);
      entry.OpenKey(kUninstallKeyRoot + product_.ProgramName, false);
      const auto kept = entry.ReadValue(icon ? kPreviousFtpIconValue : kPreviousFtpOpenValue);
      if (!TextOf(*e.previous) || (e.previous != kept && !is_ours(TextOf(*e.previous))))
        return Refuse(e, "not the value the uninstall entry kept");
    }
    Outcome(RootKeyName(e.root) + "\\" + e.key + " (default value), put back as it was before",
            PutBackValue(e.root, e.key, "", e.previous));
  }

  void PutBack(const TValueWritten& e) {
    const std::string classes_key =
        e.root == HKEY_CLASSES_ROOT ? e.key
        : e.root == HKEY_CURRENT_USER && StartsWithName(e.key, kUserClassesKey)
            ? e.key.substr(std::string(kUserClassesKey).size())
            : std::string();
    if (product_.RegisterExt &&
        (SameFileName(classes_key, kFtpIconKey) || SameFileName(classes_key, kFtpOpenKey)))
      return PutBackFtpValue(e, SameFileName(classes_key, kFtpIconKey));
    const Shape shape = ShapeOf(e);
    if (shape == Shape::kNone) return Refuse(e, "not a value of " + product_.ProgramName);
    if (e.previous)
      if (const std::string problem = ShapeProblem(shape, *e.previous); !problem.empty())
        return Refuse(e, problem);
    TRegistry reg(e.root);
    reg.SetAccess(KEY_QUERY_VALUE);
    if (!reg.OpenKey(e.key, false)) return;
    if (reg.ReadValue(e.name) == e.previous) return;
    const std::string what = RootKeyName(e.root) + "\\" + e.key + " (" + e.name + ")";
    Outcome(e.previous ? what + ", put back as it was before" : what,
            PutBackValue(e.root, e.key, e.name, e.previous));
  }

  const ProductFacts& product_;
  const TTrustedDirectory& install_;
  const std::string work_;
  const TTrustedDirectory windows_;
  const std::string uninstaller_;
  const std::string program_;
  const std::string self_path_;
  TLeftJournal& journal_;
  const std::set<std::string> saved_;
  std::vector<std::string> shortcuts_;  // the product's own shortcut files
  bool done_work_ = false;
  TPutBackReport report_;
};

}  // namespace

std::optional<TPutBackReport> PutBackStoppedRun(const ProductFacts& product,
                                                const std::string& install_dir,
                                                const std::string& win_dir,
                                                const std::string& self_path) {
  const TTrustedDirectory install = LookUpDirectory(install_dir);
  if (install.path.empty() || install.resolved.empty() || install.is_link) return std::nullopt;
  const std::string work = JoinPath(install.path, kSetupWorkDirName);
  std::optional<TLeftJournal> journal;
  try {
    journal = OpenLeftJournal(work);
  } catch (const EDamagedJournal& x) {
    DeleteJournal(work);
    TPutBackReport report;
    report.refused.push_back(JournalPath(work) + ": not used, " + x.what());
    return report;
  }
  if (!journal) return std::nullopt;
  return StoppedRun(product, install, win_dir, self_path, *journal).Run();
}
