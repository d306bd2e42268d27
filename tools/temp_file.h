// A file written under a temporary name beside its final place and renamed
// there only when it is complete: a failure, an exception or an interrupt
// never leaves a partial file under the final name, nor the temporary one.
//
// Every temporary file of the process is in one register. On an interrupt,
// RemoveAllAndExit takes the register's lock for good, removes what it holds
// and ends the process with status 130; since creating and renaming a
// temporary file also take the lock, each one is then either in its final
// place or gone.
#pragma once

#include <memory>
#include <string>

#include "tools/sys_file.h"

class TempFile {
 public:
  // Creates a new file with a name of its own in dir (empty: the current
  // directory); display_name names it in messages (the final name, say).
  TempFile(const std::string& dir, const std::string& display_name);
  ~TempFile();  // removes the file unless it was committed
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  SysFile& Stream() { return *file_; }
  const std::string& Path() const { return path_; }
  // Closes the file and renames it to final_path; with replace an existing
  // file (or link) there is replaced. False, with the file kept under its
  // temporary name, when something is there and replace is not set.
  bool Commit(const std::string& final_path, bool replace);

  [[noreturn]] static void RemoveAllAndExit();

 private:
  std::string path_;
  std::unique_ptr<SysFile> file_;
  bool committed_ = false;
};
