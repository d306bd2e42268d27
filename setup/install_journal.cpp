/*
 * Keeps the list of changes an installation run makes, in memory and, once the work directory
 * exists, in a journal file as well, so that they can be undone last to first. New directories and
 * registry changes are recorded before they are made, so that a run stopped in between has them on
 * record. WorkDirectory must be called before WorkFile; the run then ends in Undo, which puts
 * things back, or in Commit, which drops the record. TJournaledRegistry passes registry writes
 * through and records the earlier value of each.
 */
#include "setup/install_journal.h"

#include "base/os_seam.h"
#include "base/win_path.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "product/install_layout.h"
#include "product/journal/put_back.h"

// Stops at the first directory that cannot be made and returns it with the reason; nullopt means
// that all exist. The caller may simply call again, since only directories still missing are
// tried.
std::optional<TDirectoryNotMade> TInstallJournal::MakeDirectories(const std::string& dir) {
  if (dir.empty()) throw ECannotCreateDir(msg::kCannotCreateDir);
  for (const std::string& d :
       MissingDirectories(dir, TDirectoryWalk::kWin32Path, DirectoryExists)) {
    // Recorded first, so an entry may name a directory whose creation then failed.
    DirectoryMade(d);
    if (const os::Status made = MakeDirectory(d); !made)
      return TDirectoryNotMade{d, FileExists(d) ? msg::kFileInTheWay : made.message()};
  }
  return std::nullopt;
}

void TInstallJournal::Record(TJournalEntry entry) {
  // Before WorkDirectory has opened the file, an entry is kept in memory alone. The append comes
  // first because the move below empties the entry.
  if (file_.IsOpen()) file_.Append(entry);
  entries_.push_back(std::move(entry));
}

void TInstallJournal::DirectoryMade(const std::string& dir) {
  Record(TDirectoryMade{dir});
}

void TInstallJournal::WillMakeFile(const std::string& path) {
  Record(TFileMade{path});
}

void TInstallJournal::FileMade(const std::string& path) {
  // A file announced by WillMakeFile just before is not entered twice. Only the last entry is
  // compared, so a record made in between leads to a second entry for the same path.
  const auto* last = entries_.empty() ? nullptr : std::get_if<TFileMade>(&entries_.back());
  if (last && SameFileName(last->path, path)) return;
  WillMakeFile(path);
}

void TInstallJournal::FileSaved(const std::string& path, const std::string& saved) {
  Record(TFileSaved{path, saved});
}

void TInstallJournal::ReplacedAtRestart(const std::string& path, const std::string& pending) {
  Record(TReplacedAtRestart{path, pending});
}

void TInstallJournal::KeyMade(HKEY root, const std::string& key) {
  Record(TKeyMade{root, key});
}

void TInstallJournal::ValueWritten(HKEY root, const std::string& key, const std::string& name,
                                   std::optional<TRegistryValue> previous) {
  Record(TValueWritten{root, key, name, std::move(previous)});
}

namespace {

// Something other than a directory at the work directory's name (a link
// planted there, a file): the name is the setup's own, so what is there goes
// itself, never what a link points at. Wine follows a link to a directory on
// every open and rename, so there such a link stays and stops the run.
void ClearTheName(const std::string& dest_dir, const TTrustedDirectory& found) {
  // Removed by way of the destination directory that holds the name. An entry that has already
  // gone counts as success.
  const TRemovalOutcome o = RemoveFileBelow(LookUpDirectory(dest_dir), found.path);
  if (o.result == TRemoval::kRemoved || o.result == TRemoval::kAbsent) return;
  throw ECannotCreateDir("Setup cannot use the directory " + found.path + ": " + o.reason +
                         ", and Setup cannot remove it. Remove it, then run Setup again.");
}

}  // namespace

const std::string& TInstallJournal::WorkDirectory(const std::string& dest_dir) {
  // The first call settles the directory; later calls return it whatever dest_dir they pass, until
  // RemoveWork clears it.
  if (!work_dir_.empty()) return work_dir_;
  const std::string dir = JoinPath(dest_dir, install_layout::kSetupWorkDirName);
  const TTrustedDirectory found = LookUpDirectory(dir);
  // Once the name is cleared nothing exists there, so the code below takes the branch that makes
  // the directory.
  if (found.is_link || (FileExists(dir) && !DirectoryExists(dir))) ClearTheName(dest_dir, found);
  if (DirectoryExists(dir)) {
    // Left by a run that was stopped before it could clean up.
    const TTrustedDirectory trusted = LookUpDirectory(dir);
    // If the directory cannot be listed, the loop has nothing to do and the directory is used as
    // it is.
    for (const std::string& f : FilesIn(dir).value_or(std::vector<std::string>()))
      RemoveFileBelow(trusted, f);
  } else if (const os::Status made = MakeDirectory(dir); !made) {
    throw ECannotCreateDir("Setup cannot create the directory " + dir + ": " + made.message() +
                           ".");
  }
  work_dir_ = dir;
  // The file is opened only now, so the loop writes out what was recorded in memory before: after
  // two directories made for the destination, it appends those two and then this entry. Saved
  // copies are entered later than this one, so Undo restores them before it removes the directory
  // they lie in.
  entries_.push_back(TWorkDirectoryMade{dir});
  file_.Create(dir);
  for (const TJournalEntry& e : entries_) file_.Append(e);
  return work_dir_;
}

std::string TInstallJournal::WorkFile(const std::string& suffix) {
  if (work_dir_.empty()) throw Exception("the work directory is not made yet");
  // One counter serves all suffixes and is raised for each name, so no two work files of a run
  // share a number.
  return JoinPath(work_dir_, std::to_string(++work_files_) + suffix);
}

void TInstallJournal::RemoveWork() {
  file_.Delete();
  if (!work_dir_.empty()) RemoveWorkDirectory(work_dir_);
  // With the name cleared, a second call skips the directory; Undo relies on this, as it calls
  // here again after the directory's own entry has done so.
  work_dir_.clear();
}

std::string TInstallJournal::UndoEntry(const TJournalEntry& entry,
                                       const std::set<std::string>& saved) {
  // One overload for each kind of entry: std::visit does not compile when a kind has none, so a
  // new kind needs its way back written here. Each returns an empty string when done, otherwise
  // why not.
  struct Undoing {
    TInstallJournal& journal;
    const std::set<std::string>& saved;
    std::string operator()(const TWorkDirectoryMade&) const {
      journal.RemoveWork();
      return {};
    }
    std::string operator()(const TDirectoryMade& e) const {
      return PutBackDirectory(LookUpDirectory(e.path), e.path);
    }
    std::string operator()(const TFileMade& e) const {
      // A file that replaced a saved one is replaced by that copy in its turn.
      if (saved.count(SavedKey(e.path))) return {};
      return PutBackFile(LookUpDirectory(ParentDirectory(e.path)), e.path);
    }
    std::string operator()(const TFileSaved& e) const {
      return PutBackSavedFile(LookUpDirectory(ParentDirectory(e.path)), e.path, e.copy);
    }
    std::string operator()(const TReplacedAtRestart& e) const {
      return PutBackReplacedAtRestart(LookUpDirectory(ParentDirectory(e.path)), e.path, e.pending);
    }
    std::string operator()(const TKeyMade& e) const { return PutBackKey(e.root, e.key); }
    std::string operator()(const TValueWritten& e) const {
      return PutBackValue(e.root, e.key, e.name, e.previous);
    }
  };
  return std::visit(Undoing{*this, saved}, entry);
}

std::vector<std::string> TInstallJournal::Undo() {
  std::vector<std::string> failures;
  // Collected before the loop, because going backwards meets the later entry first: for a file
  // saved and then made, the made entry is skipped and the saved entry restores the copy.
  const std::set<std::string> saved = SavedFiles(entries_);
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
    std::string failure = UndoEntry(*e, saved);
    // A failure is kept for the caller and the remaining entries are still undone.
    if (!failure.empty()) failures.push_back(std::move(failure));
  }
  RemoveWork();
  entries_.clear();
  return failures;
}

void TInstallJournal::Commit() {
  // The saved copies go with the work directory, so nothing can be put back after this.
  RemoveWork();
  entries_.clear();
}

bool TJournaledRegistry::OpenKey(const std::string& key, bool can_create) {
  // The outermost part of the key that does not exist yet, which a creating
  // open makes.
  std::string made;
  // Walks up until a key exists. For Software\A\B with only Software present, made ends as
  // Software\A, so that one entry covers both new keys.
  if (can_create)
    for (std::string k = key; !k.empty() && !reg_.KeyExists(k); k = ParentDirectory(k)) made = k;
  if (!made.empty()) journal_.KeyMade(reg_.RootKey(), made);
  // Later writes are recorded under this key, so it must be opened before a value is written.
  key_ = key;
  return reg_.OpenKey("\\" + key, can_create).ok();
}

// Callers read the previous value and come here before they write, since the write destroys what
// Undo needs.
void TJournaledRegistry::Written(const std::string& name, std::optional<TRegistryValue> previous) {
  journal_.ValueWritten(reg_.RootKey(), key_, name, std::move(previous));
}

void TJournaledRegistry::WriteString(const std::string& name, const std::string& value) {
  Written(name, reg_.ReadValue(name));
  reg_.WriteString(name, value);
}

void TJournaledRegistry::WriteInteger(const std::string& name, uint32_t value) {
  Written(name, reg_.ReadValue(name));
  reg_.WriteInteger(name, value);
}

void TJournaledRegistry::WriteBinaryData(const std::string& name,
                                         const std::vector<uint8_t>& data) {
  Written(name, reg_.ReadValue(name));
  reg_.WriteBinaryData(name, data);
}

void TJournaledRegistry::WriteValue(const std::string& name, const TRegistryValue& value) {
  Written(name, reg_.ReadValue(name));
  reg_.WriteValue(name, value);
}

void TJournaledRegistry::DeleteValue(const std::string& name) {
  auto previous = reg_.ReadValue(name);
  // A value that is not there needs no deletion and leaves no entry.
  if (!previous) return;
  Written(name, std::move(previous));
  reg_.DeleteValue(name);
}
