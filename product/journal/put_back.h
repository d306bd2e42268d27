// Putting back the changes a setup run recorded in its journal: by the run
// itself, from its own memory, when it fails or is cancelled; and by the
// next setup or the product's uninstaller, from the journal file, when the
// run was stopped before it could (product/journal/stopped_run.h). Every step can
// be taken again after a stop in the middle and changes nothing the second
// time.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/path_guard.h"
#include "product/journal/journal_format.h"

// What putting back did.
struct TPutBackReport {
  std::vector<std::string> put_back;   // each change undone, in words
  std::vector<std::string> failed;     // what could not be put back, each with why
  std::vector<std::string> refused;    // records not followed, each with why
  std::vector<std::string> scheduled;  // removed when Windows next starts
};

// The files that records of saved copies put back, as SavedKey gives them: a
// record of the same file made is then left to that copy, which replaces it
// (so that a second put back never removes what the first one restored).
std::set<std::string> SavedFiles(const std::vector<TJournalEntry>& entries);
std::string SavedKey(const std::string& path);

// The single steps, each below the directory trusted for it; empty when it
// went (or there was nothing to do), otherwise what stayed and why.
std::string PutBackDirectory(const TTrustedDirectory& root, const std::string& dir);
std::string PutBackFile(const TTrustedDirectory& root, const std::string& path,
                        const TFileCheck& check = nullptr);
// Moves the saved copy, a plain file, back over whatever is at path now (a
// link there is removed itself); a copy that is gone was moved back already.
std::string PutBackSavedFile(const TTrustedDirectory& root, const std::string& path,
                             const std::string& saved);
// A replacement scheduled for when Windows next starts: the schedule of
// pending is taken back, then pending (a file beside path) goes; the file at
// path was never touched.
std::string PutBackReplacedAtRestart(const TTrustedDirectory& root, const std::string& path,
                                     const std::string& pending);
std::string PutBackKey(HKEY root, const std::string& key);
std::string PutBackValue(HKEY root, const std::string& key, const std::string& name,
                         const std::optional<TRegistryValue>& previous);
// The work directory and its files, the journal first, so that a stop in the
// middle leaves no journal of a run that was put back.
void RemoveWorkDirectory(const std::string& work_dir);

// The name of a registry root as reports show it.
std::string RootKeyName(HKEY root);
