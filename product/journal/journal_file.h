// The journal file itself (its format: product/journal/journal_format.h).
// A running setup holds it open without sharing from the moment it is made
// until the run ends, so that another program tells a run that still goes
// (the open is refused) from one that was stopped (the system closed the
// handle when the process went). Whoever reads it back holds it the same way
// while it puts the run back, and deletes it through that handle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/files.h"
#include "product/journal/journal_format.h"

// The journal cannot be made or written: the run must not go on without it.
TARN_EXCEPTION_CLASS(EJournalWriteError, Exception);

// A setup still runs in that directory, or another program puts a stopped
// one back: its journal is held.
TARN_EXCEPTION_CLASS(ESetupStillRunning, Exception);

// The journal's path in a work directory.
std::string JournalPath(const std::string& work_dir);

class TJournalWriter {
 public:
  // Makes the journal in the work directory (nothing of its name may be
  // there) and writes its version line.
  void Create(const std::string& work_dir);
  bool IsOpen() const { return file_.valid(); }
  // Writes the record and flushes it to the disk before returning; a
  // record beyond what a journal may hold raises EJournalWriteError.
  void Append(const TJournalEntry& entry);
  // Deletes the journal through its handle: from then on the run no longer
  // counts as unfinished.
  void Delete();

 private:
  void Write(const std::string& bytes);
  THandle file_;
  std::string path_;
  size_t bytes_ = 0;
  size_t records_ = 0;
};

// A journal that a stopped run left, held open until it is deleted.
struct TLeftJournal {
  THandle file;
  std::string path;
  std::vector<TJournalEntry> entries;
  // Deletes the journal through the held handle (where the system refuses,
  // the handle is closed all the same, and the work directory's removal
  // tries again by name).
  void Delete();
};

// The journal in the work directory, or nothing when there is none (or the
// work directory is not there). Raises ESetupStillRunning when a run holds
// it, EDamagedJournal when it cannot be read or is damaged.
std::optional<TLeftJournal> OpenLeftJournal(const std::string& work_dir);

// Deletes the journal by its name below the work directory, once no run
// holds it (a damaged one, say, which is no use to anyone).
bool DeleteJournal(const std::string& work_dir);
