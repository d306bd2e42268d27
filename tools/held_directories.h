// The directories x writes members into, each opened once from the target
// directory down, one part at a time, never through a link, and held open:
// the temporary file, the check of the final name and the rename then go
// relative to the held directory, so that a directory swapped for a link
// after its check cannot send them elsewhere. Shared by the threads of x.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/os_directory.h"

// The directory at path (empty: the current one) held open, or ESystemError.
std::shared_ptr<const os::Directory> OpenHeldDirectory(const std::string& path);
// The directory that holds the file at path, held open, and the file's name
// in it ("C:x.arc" on Windows: x.arc in the current directory of drive C).
std::shared_ptr<const os::Directory> OpenHeldParent(const std::string& path, std::string& name);

class HeldDirectories {
 public:
  // Opens the target directory (empty: the current one).
  explicit HeldDirectories(const std::string& target) : root_(OpenHeldDirectory(target)) {}

  // The directory that holds the member, its directories made where they
  // are missing: a link among them, or anything there that is not a
  // directory, is refused (ERefusedName), naming the member.
  std::shared_ptr<const os::Directory> For(const std::string& stored_name);

 private:
  std::mutex lock_;
  std::shared_ptr<const os::Directory> root_;
  // By the directory parts below the target, joined with '\'.
  std::unordered_map<std::string, std::shared_ptr<const os::Directory>> held_;
};
