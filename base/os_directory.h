// The OS seam's directories held open: what lies at a path without
// following links, and the files made, renamed and removed relative to a
// directory handle, never through a link. POSIX on Linux (openat, mkdirat,
// renameat, unlinkat), NT calls on Windows (os_directory_posix.cpp,
// os_directory_win32.cpp). Failures come back as os::Status with the
// system's code, for messages that name the file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "base/os_seam.h"

namespace os {

struct OpenedChild;

// A directory held open. Every name given to it is one entry of this very
// directory, looked up relative to it and never through a link at that name,
// so that whatever happens meanwhile to the path that led here (a rename, a
// swap for a link) each step stays where it was checked.
class Directory {
 public:
  // Opens the directory at path (empty: the current one) as it is named,
  // links in it followed: the caller's own path.
  static Result<Directory> Open(const std::string& path);

  Directory() = default;
  Directory(Directory&& other) noexcept
      : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}
  Directory& operator=(Directory&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(path_, other.path_);
    return *this;
  }
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory();

  // The path of an entry, for messages.
  std::string PathOf(const std::string& name) const;

  // What is at name, as os::KindOf (base/os_seam.h) tells for a path.
  Result<PathKind> KindOf(const std::string& name) const;

  // Opens the directory name, making it first when it is missing.
  enum class Child { kOpened, kLink, kNotDirectory, kNotMade, kFailed };
  OpenedChild OpenChild(const std::string& name) const;

  // Creates the file name for reading and writing; anything there already,
  // a link included, is a failure.
  Result<File> CreateNew(const std::string& name) const;

  // Renames from to to. With replace an existing file (or link) at to is
  // replaced, never followed; without it the call fails when to exists.
  Status Rename(const std::string& from, const std::string& to, bool replace) const;

  // Makes name a symbolic link to target (as it stands, never resolved);
  // anything at name already is a failure. Windows makes none: a failure
  // that says so.
  Status MakeLink(const std::string& name, const std::string& target) const;

  // Removes the file (or link) name.
  Status Remove(const std::string& name) const;

  // This very directory's last-write time, whole seconds since 1970 UTC, and
  // its permission bits rwxrwxrwx, as File sets a file's (on Windows the
  // permissions change nothing: a directory's read-only bit means another
  // thing there). Set through the handle, so never on what a link leads to.
  Status SetUnixTime(int64_t seconds) const {
    Result<File> itself = Itself();
    return itself ? itself->SetUnixTime(seconds) : itself.status();
  }
  Status SetUnixPermissions(unsigned mode) const;

 private:
  // This directory opened again, to change it rather than look in it.
  Result<File> Itself() const;

  intptr_t handle_ = -1;  // a descriptor on Linux, a HANDLE on Windows
  std::string path_;
};

// What Directory::OpenChild found.
struct OpenedChild {
  Directory::Child result = Directory::Child::kFailed;
  Directory dir;  // for kOpened
  Status status;  // for kNotMade and kFailed
};

// A failure when the path is longer than the system takes: a file written
// there could not be reached by its name.
Status PathFits(const std::string& path);

}  // namespace os
