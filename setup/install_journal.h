// What an installation changes on the machine, in order, so that a run that
// fails or is cancelled can put everything back as it was, and a run that
// completes can drop what it kept for that. Every directory, file and
// registry value the setup makes or replaces is recorded here before it is
// changed:
//  - a directory made, and a file made where there was none, go again;
//  - a file replaced was first copied into the run's work directory (inside
//    the destination) and is moved back from there;
//  - a file replaced when Windows next starts loses its schedule, and the
//    new file beside it goes;
//  - a registry key made goes again, a value written gets its earlier type
//    and data back (or goes, when there was none).
// From the moment the work directory is made, every record is also written
// to the journal file there (product/journal/journal_format.h) and flushed
// before the change it records, so that a run that is killed can be put back
// by the next setup or by the product's uninstaller
// (product/journal/stopped_run.h). The work directory holds the new files
// until they are put in place, the copies of the replaced ones and the new
// install log; it goes at the end of either way, the journal first.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "product/journal/journal_file.h"

class TInstallJournal {
 public:
  TInstallJournal() = default;
  TInstallJournal(const TInstallJournal&) = delete;
  TInstallJournal& operator=(const TInstallJournal&) = delete;

  // Makes the directory with every missing parent, from the outermost one
  // inwards, recording each. Nothing when all are made; otherwise the one
  // that cannot be made. An empty dir raises ECannotCreateDir.
  std::optional<TDirectoryNotMade> MakeDirectories(const std::string& dir);
  void DirectoryMade(const std::string& dir);
  // A file is about to be made where there is none (or only a link, which
  // goes): recorded before it is made.
  void WillMakeFile(const std::string& path);
  // The same, said once the file is made; nothing new when WillMakeFile
  // said it last.
  void FileMade(const std::string& path);
  // The file at path was copied to saved, and is about to be replaced.
  void FileSaved(const std::string& path, const std::string& saved);
  // The file at path is in use: pending, beside it, is about to be made
  // and scheduled to replace it when Windows next starts.
  void ReplacedAtRestart(const std::string& path, const std::string& pending);
  void KeyMade(HKEY root, const std::string& key);
  void ValueWritten(HKEY root, const std::string& key, const std::string& name,
                    std::optional<TRegistryValue> previous);

  // The work directory: made (and recorded) when first asked for, emptied of
  // anything an earlier run left there (a link at its name is removed
  // itself), with the journal file made in it.
  const std::string& WorkDirectory(const std::string& dest_dir);
  // A new name in the work directory, for a file made there.
  std::string WorkFile(const std::string& suffix);

  // Puts back every change, the last first, and removes the work directory.
  // Returns what could not be put back, each with its reason.
  std::vector<std::string> Undo();
  // Keeps every change: the journal, the saved copies and the work
  // directory go.
  void Commit();
  bool Empty() const { return entries_.empty(); }

 private:
  void Record(TJournalEntry entry);
  std::string UndoEntry(const TJournalEntry& e, const std::set<std::string>& saved);
  void RemoveWork();

  std::vector<TJournalEntry> entries_;
  TJournalWriter file_;
  std::string work_dir_;
  unsigned work_files_ = 0;
};

// The registry accessor's writes with each change recorded in a journal
// before it is made: the keys a creating open makes, and each value's earlier
// type and data (a write that then fails leaves a record that puts back what
// is there anyway).
class TJournaledRegistry {
 public:
  TJournaledRegistry(HKEY root, TInstallJournal& journal) : reg_(root), journal_(journal) {}
  TRegistry& Registry() { return reg_; }
  void SetRootKey(HKEY root) { reg_.SetRootKey(root); }
  // A key path from the root (no leading backslash).
  bool OpenKey(const std::string& key, bool can_create);
  void CloseKey() { reg_.CloseKey(); }
  void WriteString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, uint32_t value);
  void WriteBinaryData(const std::string& name, const std::vector<uint8_t>& data);
  void WriteValue(const std::string& name, const TRegistryValue& value);
  void DeleteValue(const std::string& name);

 private:
  // Records a value written (or deleted) after the change took effect.
  void Written(const std::string& name, std::optional<TRegistryValue> previous);
  TRegistry reg_;
  TInstallJournal& journal_;
  std::string key_;
};
