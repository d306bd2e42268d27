/*
 * Writes the journal of a running setup and reads back one that a stopped run left. Create must
 * come before Append; both go through Write, which returns only after the bytes are flushed, so
 * the caller can make the recorded change once Append is back. OpenLeftJournal inspects the place,
 * opens the file, reads it whole and has ParseJournal turn the text into entries, which it returns
 * together with the open handle.
 */
#include "product/journal/journal_file.h"

#include <windows.h>

#include "base/os_seam.h"
#include "base/win_path.h"
#include "platform/path_guard.h"

namespace {

// Needs a handle opened with DELETE access, which both opens below ask for. The mark only takes
// effect as the handle closes, so the close belongs to the deletion.
void DeleteByHandle(THandle& file) {
  if (!file.valid()) return;
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
  file.Close();
}

}  // namespace

std::string JournalPath(const std::string& work_dir) {
  return JoinPath(work_dir, journal_format::kFileName);
}

void TJournalWriter::Create(const std::string& work_dir) {
  path_ = JournalPath(work_dir);
  // CREATE_NEW fails when the name is taken, so a journal left by an earlier run is not
  // overwritten.
  file_ = OpenFileHandle(path_, GENERIC_WRITE | DELETE, 0, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  if (!file_.valid()) {
    const os::Status refused = os::LastError();
    throw EJournalWriteError("Setup cannot create its journal " + path_ + ": " + refused.message() +
                             ".");
  }
  Write(JournalHeader());
}

void TJournalWriter::Append(const TJournalEntry& entry) {
  const std::string record = JournalRecord(entry);
  // ParseJournal applies the same limits: record 100000 still passes, record 100001 raises before
  // any of it is written. bytes_ already includes the version line.
  if (++records_ > journal_format::kMaxRecords ||
      bytes_ + record.size() > journal_format::kMaxBytes)
    throw EJournalWriteError("Setup cannot record more changes in its journal " + path_ +
                             ": a run makes far fewer.");
  Write(record);
}

// A short write is reported as a full disk. After a failure part of a record may be in the file,
// and ParseJournal forgives that only in the last line, so nothing may be appended afterwards.
void TJournalWriter::Write(const std::string& bytes) {
  DWORD written = 0;
  os::Status written_out;
  if (!WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    written_out = os::LastError();
  else if (written != bytes.size())
    written_out = os::Status::FromSystem(ERROR_DISK_FULL);
  else if (!FlushFileBuffers(file_.get()))
    written_out = os::LastError();
  if (!written_out)
    throw EJournalWriteError("Setup cannot write its journal " + path_ + ": " +
                             written_out.message() + ".");
  bytes_ += bytes.size();
}

void TJournalWriter::Delete() {
  DeleteByHandle(file_);
}

void TLeftJournal::Delete() {
  DeleteByHandle(file);
}

std::optional<TLeftJournal> OpenLeftJournal(const std::string& work_dir) {
  const TTrustedDirectory work = LookUpDirectory(work_dir);
  if (work.resolved.empty() || work.is_link) return std::nullopt;
  TLeftJournal left;
  left.path = JournalPath(work.path);
  const TPlaceState place = InspectBelow(work, left.path);
  if (place.place == TPlace::kMissing) return std::nullopt;
  if (place.place != TPlace::kFile)
    throw EDamagedJournal("the journal " + left.path + " is not a plain file");
  left.file = OpenFileHandle(left.path, GENERIC_READ | DELETE, 0, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  if (!left.file.valid()) {
    const DWORD error = GetLastError();
    // The file went between the inspection above and this open, which is the same as no journal.
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (error == ERROR_SHARING_VIOLATION)
      throw ESetupStillRunning(
          "A setup of the product, or a removal that puts one back, is still at work in " +
          work.path + ". Let it finish, then try again.");
    throw EDamagedJournal("the journal " + left.path +
                          " cannot be read: " + os::SystemErrorText(error));
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(left.file.get(), buffer, sizeof buffer, &got, nullptr)) {
      const os::Status failure = os::LastError();
      throw EDamagedJournal("the journal " + left.path + " cannot be read: " + failure.message());
    }
    if (got == 0) break;
    text.append(buffer, got);
    // However long the file is, at most one buffer beyond the limit is held.
    if (text.size() > journal_format::kMaxBytes) break;  // ParseJournal refuses it
  }
  left.entries = ParseJournal(text);
  return left;
}

bool DeleteJournal(const std::string& work_dir) {
  const TTrustedDirectory work = LookUpDirectory(work_dir);
  const TRemovalOutcome o = RemoveFileBelow(work, JournalPath(work.path));
  return o.result == TRemoval::kRemoved || o.result == TRemoval::kAbsent;
}
