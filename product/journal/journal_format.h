// The setup's journal on disk, as the setup writes it and as the next setup
// or the product's uninstaller reads it back after a run that was stopped
// before it could put things back itself (killed, say). It lies in the
// run's work directory (install_layout::kSetupWorkDirName) and is written as
// the run goes, each record flushed before the change it records is made.
//
// The file is text: the version line, then one record a line, each line
// ended by CR LF. A record is its kind and its fields, separated by tabs,
// and last the checksum of everything before that last tab (FNV-1a, 32 bits,
// eight lower-case hex digits). A field's bytes below 0x20, 0x7F and "%" are
// written as "%" and two hex digits. The kinds and their fields:
//   dir    PATH                   a directory made
//   work   PATH                   the work directory made (the journal's own)
//   file   PATH                   a file about to be made where there was none
//   saved  PATH COPY              the file at PATH was copied to COPY (in the
//                                 work directory) before it was replaced
//   key    ROOT KEY               a registry key about to be made
//   value  ROOT KEY NAME TYPE DATA  a value about to be written or deleted,
//                                 with its earlier type (decimal) and data
//                                 (hex), TYPE "-" when there was none
//   restart PATH NEW              NEW (beside PATH) is about to be made and
//                                 scheduled to replace PATH when Windows
//                                 next starts, PATH being in use
// ROOT is HKLM, HKCU or HKCR. A last line without its CR LF, or whose
// checksum does not match, is a record torn by the kill: it is ignored. Any
// other damage makes the whole journal unusable.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/exceptions.h"
#include "platform/registry.h"

namespace journal_format {

inline constexpr char kFileName[] = "journal";
inline constexpr char kVersionLine[] = "Setup journal 1";
inline constexpr char kDirectory[] = "dir";
inline constexpr char kWorkDirectory[] = "work";
inline constexpr char kFile[] = "file";
inline constexpr char kSavedFile[] = "saved";
inline constexpr char kKey[] = "key";
inline constexpr char kValue[] = "value";
inline constexpr char kNoValue[] = "-";
// A file in use, replaced when Windows next starts.
inline constexpr char kReplacedAtRestart[] = "restart";
// Far more than a run writes (a record or two a file, a few for each
// shortcut and registry value), so that the work a journal can cause stays
// bounded; the setup stops a run that would write more.
inline constexpr size_t kMaxBytes = 16u << 20;
inline constexpr size_t kMaxRecords = 100000;
// The longest registry value a record holds.
inline constexpr size_t kMaxValueBytes = 4096;

}  // namespace journal_format

// A journal that cannot be read back: the message says where and why.
TARN_EXCEPTION_CLASS(EDamagedJournal, Exception);

// The changes of a run as recorded, one type per kind.
struct TDirectoryMade {  // "dir"
  std::string path;
  bool operator==(const TDirectoryMade&) const = default;
};
struct TWorkDirectoryMade {  // "work": the journal's own directory
  std::string path;
  bool operator==(const TWorkDirectoryMade&) const = default;
};
struct TFileMade {  // "file": about to be made where there was none
  std::string path;
  bool operator==(const TFileMade&) const = default;
};
struct TFileSaved {  // "saved": the file at path was copied before it was replaced
  std::string path;
  std::string copy;  // in the work directory
  bool operator==(const TFileSaved&) const = default;
};
struct TKeyMade {  // "key"
  HKEY root = nullptr;
  std::string key;
  bool operator==(const TKeyMade&) const = default;
};
struct TValueWritten {  // "value": about to be written or deleted
  HKEY root = nullptr;
  std::string key;
  std::string name;
  std::optional<TRegistryValue> previous;  // what it held before, if anything
  bool operator==(const TValueWritten&) const = default;
};

// "restart": a file in use, replaced when Windows next starts by a new
// file beside it; putting back removes the new file and the schedule.
struct TReplacedAtRestart {
  std::string path;
  std::string pending;  // the new file, in the same directory
  bool operator==(const TReplacedAtRestart&) const = default;
};

using TJournalEntry = std::variant<TDirectoryMade, TWorkDirectoryMade, TFileMade, TFileSaved,
                                   TKeyMade, TValueWritten, TReplacedAtRestart>;

// The version line with its CR LF, as the file starts.
std::string JournalHeader();
// The record's line, CR LF included.
std::string JournalRecord(const TJournalEntry& entry);
// The records of a journal's text, in order; raises EDamagedJournal.
std::vector<TJournalEntry> ParseJournal(const std::string& text);
