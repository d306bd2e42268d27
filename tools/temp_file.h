// A file written under a temporary name beside its final place and renamed
// there only when it is complete: a failure, an exception or an interrupt
// never leaves a partial file under the final name, nor the temporary one.
// Both names are entries of one held directory, so neither the file nor its
// rename can be sent elsewhere by a link swapped in meanwhile.
//
// Every temporary file of the process is in one register. On an interrupt,
// RemoveAllAndExit takes the register's lock for good, removes what it holds
// and ends the process with status 130; since creating and renaming a
// temporary file also take the lock, each one is then either in its final
// place or gone. A symbolic link is put in place the same way, both of its
// steps under the lock.
#pragma once

#include <memory>
#include <string>

#include "base/os_directory.h"
#include "tools/sys_file.h"

class TempFile {
 public:
  // Creates a new file with a name of its own in dir; display_name names it
  // in messages (the final name, say).
  TempFile(std::shared_ptr<const os::Directory> dir, const std::string& display_name);
  ~TempFile();  // removes the file unless it was committed
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  SysFile& Stream() { return *file_; }
  // Closes the file and renames it to final_name in its directory; with
  // replace an existing file (or link) there is replaced. False, with the
  // file kept under its temporary name, when something is there and replace
  // is not set.
  bool Commit(const std::string& final_name, bool replace);

  // Makes name in dir a symbolic link to target (as it stands): made under a
  // temporary name beside it and renamed there, so that with replace
  // whatever is at name (a file, a link) is replaced, never followed, and
  // without it something there is a failure. An interrupt leaves the link
  // either in its place or not made. Raises ESystemError naming
  // display_name.
  static void PlaceLink(const os::Directory& dir, const std::string& name,
                        const std::string& target, bool replace, const std::string& display_name);

  [[noreturn]] static void RemoveAllAndExit();

 private:
  std::shared_ptr<const os::Directory> dir_;
  std::string name_;
  std::unique_ptr<SysFile> file_;
  bool committed_ = false;
};
