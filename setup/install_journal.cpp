#include "setup/install_journal.h"

#include <algorithm>
#include <stdexcept>

#include "compress/os_seam.h"
#include "compress/win_path.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "product/install_layout.h"

namespace {

bool Gone(const TRemovalOutcome& o) {
  return o.result == TRemoval::kRemoved || o.result == TRemoval::kAbsent;
}

}  // namespace

bool TInstallJournal::MakeDirectories(const std::string& dir, std::string& failed,
                                      std::string& reason) {
  if (dir.empty()) throw ECannotCreateDir(msg::kCannotCreateDir);
  for (const std::string& d :
       MissingDirectories(dir, TDirectoryWalk::kWin32Path, DirectoryExists)) {
    if (!MakeDirectory(d)) {
      const DWORD error = GetLastError();
      failed = d;
      reason = FileExists(d) ? "a file of that name is in the way" : os::SystemErrorText(error);
      return false;
    }
    DirectoryMade(d);
  }
  return true;
}

void TInstallJournal::DirectoryMade(const std::string& dir) {
  entries_.push_back({Kind::kDirectory, dir, {}, nullptr, std::nullopt});
}

void TInstallJournal::FileMade(const std::string& path) {
  entries_.push_back({Kind::kFile, path, {}, nullptr, std::nullopt});
}

void TInstallJournal::FileSaved(const std::string& path, const std::string& saved) {
  entries_.push_back({Kind::kSavedFile, path, saved, nullptr, std::nullopt});
}

void TInstallJournal::KeyMade(HKEY root, const std::string& key) {
  entries_.push_back({Kind::kKey, key, {}, root, std::nullopt});
}

void TInstallJournal::ValueWritten(HKEY root, const std::string& key, const std::string& name,
                                   std::optional<TRegistryValue> previous) {
  entries_.push_back({Kind::kValue, key, name, root, std::move(previous)});
}

const std::string& TInstallJournal::WorkDirectory(const std::string& dest_dir) {
  if (!work_dir_.empty()) return work_dir_;
  const std::string dir = dest_dir + "\\" + install_layout::kSetupWorkDirName;
  if (DirectoryExists(dir)) {
    // Left by a run that was stopped before it could clean up.
    const TTrustedDirectory trusted = LookUpDirectory(dir);
    if (trusted.is_link)
      throw ECannotCreateDir("Setup cannot use the directory " + dir + ": it is a link to " +
                             trusted.resolved + ".");
    for (const std::string& f : FilesIn(dir).value_or(std::vector<std::string>()))
      RemoveFileBelow(trusted, f);
  } else if (!MakeDirectory(dir)) {
    throw ECannotCreateDir("Setup cannot create the directory " + dir + ": " +
                           os::SystemErrorText(GetLastError()) + ".");
  }
  work_dir_ = dir;
  entries_.push_back({Kind::kDirectory, dir, "work", nullptr, std::nullopt});
  return work_dir_;
}

std::string TInstallJournal::WorkFile(const std::string& suffix) {
  if (work_dir_.empty()) throw std::logic_error("the work directory is not made yet");
  return work_dir_ + "\\" + std::to_string(++work_files_) + suffix;
}

void TInstallJournal::RemoveWorkDirectory() {
  if (work_dir_.empty()) return;
  const TTrustedDirectory trusted = LookUpDirectory(work_dir_);
  for (const std::string& f : FilesIn(work_dir_).value_or(std::vector<std::string>()))
    RemoveFileBelow(trusted, f);
  RemoveDirectoryBelow(trusted, work_dir_);
}

std::string TInstallJournal::UndoEntry(const Entry& e) {
  switch (e.kind) {
    case Kind::kDirectory: {
      if (e.saved == "work") {
        RemoveWorkDirectory();
        work_dir_.clear();
        return {};
      }
      const TRemovalOutcome o = RemoveDirectoryBelow(LookUpDirectory(e.path), e.path);
      if (Gone(o)) return {};
      return e.path + ": " + (o.result == TRemoval::kNotEmpty ? "it is not empty" : o.reason);
    }
    case Kind::kFile: {
      const TRemovalOutcome o = RemoveFileBelow(LookUpDirectory(ParentDirectory(e.path)), e.path);
      return Gone(o) ? std::string() : e.path + ": " + o.reason;
    }
    case Kind::kSavedFile:
      if (MoveFileTo(e.saved, e.path,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return {};
      return e.path + ": " + os::SystemErrorText(GetLastError());
    case Kind::kKey:
      RegDeleteTreeA(e.root, e.path.c_str());
      return TRegistry(e.root).KeyExists(e.path) ? e.path + ": the key cannot be deleted"
                                                 : std::string();
    case Kind::kValue: {
      TRegistry reg(e.root);
      if (!reg.OpenKey(e.path, false)) return {};
      if (e.previous) {
        try {
          reg.WriteValue(e.saved, *e.previous);
        } catch (const ERegistryException& x) {
          return e.path + ": " + x.what();
        }
      } else if (reg.ValueExists(e.saved) && !reg.DeleteValue(e.saved)) {
        return e.path + ": the value " + e.saved + " cannot be deleted";
      }
      return {};
    }
  }
  return {};
}

std::vector<std::string> TInstallJournal::Undo() {
  std::vector<std::string> failures;
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
    std::string failure = UndoEntry(*e);
    if (!failure.empty()) failures.push_back(std::move(failure));
  }
  entries_.clear();
  return failures;
}

void TInstallJournal::Commit() {
  RemoveWorkDirectory();
  work_dir_.clear();
  entries_.clear();
}

bool TJournaledRegistry::OpenKey(const std::string& key, bool can_create) {
  // The outermost part of the key that does not exist yet, which a creating
  // open makes.
  std::string made;
  if (can_create)
    for (std::string k = key; !k.empty() && !reg_.KeyExists(k); k = ParentDirectory(k)) made = k;
  const bool opened = reg_.OpenKey("\\" + key, can_create);
  if (opened && !made.empty()) journal_.KeyMade(reg_.RootKey(), made);
  key_ = key;
  return opened;
}

void TJournaledRegistry::Written(const std::string& name, std::optional<TRegistryValue> previous) {
  journal_.ValueWritten(reg_.RootKey(), key_, name, std::move(previous));
}

void TJournaledRegistry::WriteString(const std::string& name, const std::string& value) {
  auto previous = reg_.ReadValue(name);
  reg_.WriteString(name, value);
  Written(name, std::move(previous));
}

void TJournaledRegistry::WriteInteger(const std::string& name, uint32_t value) {
  auto previous = reg_.ReadValue(name);
  reg_.WriteInteger(name, value);
  Written(name, std::move(previous));
}

void TJournaledRegistry::WriteBinaryData(const std::string& name,
                                         const std::vector<uint8_t>& data) {
  auto previous = reg_.ReadValue(name);
  reg_.WriteBinaryData(name, data);
  Written(name, std::move(previous));
}

void TJournaledRegistry::WriteValue(const std::string& name, const TRegistryValue& value) {
  auto previous = reg_.ReadValue(name);
  reg_.WriteValue(name, value);
  Written(name, std::move(previous));
}

void TJournaledRegistry::DeleteValue(const std::string& name) {
  auto previous = reg_.ReadValue(name);
  if (previous && reg_.DeleteValue(name)) Written(name, std::move(previous));
}
