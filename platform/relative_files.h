// Files and directories opened relative to a directory held open, by one
// name at a time and without following a final link, through the OS seam's
// NT calls (base/nt_relative.h, which its held directories use too): the steps that the
// guards of platform/path_guard.h take after their check, so that nothing is
// looked up by its full name again.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/files.h"

// A file or directory opened without following a final link.
struct TOpened {
  THandle handle;
  os::Status status;     // when the open failed
  DWORD attributes = 0;  // as the handle reports them, reparse point included
  std::string resolved;  // where the system finds it, as a drive path
  uint64_t id = 0;       // the file's index on its volume
  DWORD volume = 0;      // and the volume's serial number
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Held directories may be read and written by others, never renamed or
// deleted while they are held.
constexpr DWORD kShareHeld = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kHeldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE;

// The path the system resolves a handle to, as a drive (or UNC) path; empty
// when it cannot tell.
std::string ResolvedPathOf(HANDLE h);
// A file or directory by its full name, not following a final link: only
// the directory a walk starts from is opened so.
TOpened OpenWithoutFollowing(const std::string& path, DWORD access, DWORD share);
// One name in the held directory parent, opened relative to its handle
// without following a final link; create makes it new (a directory when
// directory is set).
TOpened OpenRelative(HANDLE parent, const std::string& name, DWORD access, DWORD share,
                     bool create = false, bool directory = false);
// Renames the file held open (with DELETE access) to name in the held
// directory parent, replacing what is there.
os::Status RenameRelative(HANDLE file, HANDLE parent, const std::string& name);
