// The archiver's own seam over the file system, beyond the engine's: what
// lies at a path without following links, and directories held open with the
// files made, renamed and removed relative to them. POSIX on Linux, NT calls
// on Windows (file_system_posix.cpp, file_system_win32.cpp). Failures come
// back with the system's cause in words, for messages that name the file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "base/os_seam.h"

namespace sys {

enum class PathKind { kMissing, kFile, kDirectory, kLink, kOther };

// What is at the path itself: a symbolic link (on Windows any reparse point)
// is kLink, not what it points to; a device, pipe or socket is kOther. False,
// with the cause in why, when the system cannot tell.
bool KindOf(const std::string& path, PathKind& kind, std::string& why);

// A directory held open. Every name given to it is one entry of this very
// directory, looked up relative to it and never through a link at that name,
// so that whatever happens meanwhile to the path that led here (a rename, a
// swap for a link) each step stays where it was checked.
class Directory {
 public:
  // Opens the directory at path (empty: the current one) as it is named,
  // links in it followed: the caller's own path.
  static bool Open(const std::string& path, Directory& dir, std::string& why);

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

  // What is at name, as KindOf above.
  bool KindOf(const std::string& name, PathKind& kind, std::string& why) const;

  // Opens the directory name, making it first when it is missing.
  enum class Child { kOpened, kLink, kNotDirectory, kNotMade, kFailed };
  Child OpenChild(const std::string& name, Directory& child, std::string& why) const;

  // Creates the file name for reading and writing; anything there already,
  // a link included, is a failure.
  bool CreateNew(const std::string& name, os::File& file, std::string& why) const;

  // Renames from to to. With replace an existing file (or link) at to is
  // replaced, never followed; without it the call fails when to exists.
  bool Rename(const std::string& from, const std::string& to, bool replace, std::string& why) const;

  // Makes name a symbolic link to target (as it stands, never resolved);
  // anything at name already is a failure. Windows makes none: a failure
  // that says so.
  bool MakeLink(const std::string& name, const std::string& target, std::string& why) const;

  // Removes the file (or link) name.
  bool Remove(const std::string& name, std::string& why) const;

 private:
  intptr_t handle_ = -1;  // a descriptor on Linux, a HANDLE on Windows
  std::string path_;
};

// False, with the cause in why, when the path is longer than the system
// takes: a file written there could not be reached by its name.
bool PathFits(const std::string& path, std::string& why);

}  // namespace sys
