// What an installation changed on the machine, in order, so that a run that
// fails or is cancelled can put everything back as it was, and a run that
// completes can drop what it kept for that. Every directory, file and
// registry value the setup makes or replaces is recorded here before (or as)
// it is changed:
//  - a directory made, and a file made where there was none, go again;
//  - a file replaced was first copied into the run's work directory (inside
//    the destination) and is moved back from there;
//  - a registry key made goes again, a value written gets its earlier type
//    and data back (or goes, when there was none).
// The work directory holds the new files until they are put in place, the
// copies of the replaced ones and the new install log; it goes at the end of
// either way, and the uninstaller removes it when a run was killed.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

class TInstallJournal {
 public:
  TInstallJournal() = default;
  TInstallJournal(const TInstallJournal&) = delete;
  TInstallJournal& operator=(const TInstallJournal&) = delete;

  // Makes the directory with every missing parent, from the outermost one
  // inwards, recording each. False when one cannot be made: failed names it
  // and reason says why. An empty dir raises ECannotCreateDir.
  bool MakeDirectories(const std::string& dir, std::string& failed, std::string& reason);
  void DirectoryMade(const std::string& dir);
  void FileMade(const std::string& path);
  // The file at path was copied to saved before it was replaced.
  void FileSaved(const std::string& path, const std::string& saved);
  void KeyMade(HKEY root, const std::string& key);
  void ValueWritten(HKEY root, const std::string& key, const std::string& name,
                    std::optional<TRegistryValue> previous);

  // The work directory: made (and recorded) when first asked for, emptied of
  // anything an earlier run left there.
  const std::string& WorkDirectory(const std::string& dest_dir);
  // A new name in the work directory, for a file made there.
  std::string WorkFile(const std::string& suffix);

  // Puts back every change, the last first, and removes the work directory.
  // Returns what could not be put back, each with its reason.
  std::vector<std::string> Undo();
  // Keeps every change: the saved copies and the work directory go.
  void Commit();
  bool Empty() const { return entries_.empty(); }

 private:
  enum class Kind { kDirectory, kFile, kSavedFile, kKey, kValue };
  struct Entry {
    Kind kind;
    std::string path;   // the directory, file or key
    std::string saved;  // kSavedFile: the copy; kValue: the value's name
    HKEY root = nullptr;
    std::optional<TRegistryValue> previous;
  };
  std::string UndoEntry(const Entry& e);
  void RemoveWorkDirectory();

  std::vector<Entry> entries_;
  std::string work_dir_;
  unsigned work_files_ = 0;
};

// The registry accessor's writes with each change recorded in a journal:
// the keys a creating open makes, and each value's earlier type and data once
// the write took effect (a write that fails changes nothing to put back).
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
