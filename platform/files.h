// The Win32 file layer over the OS seam (base/os_seam.h), for what only the
// Windows programs need: handles, open, read a whole file, copy, move,
// delete, list a directory, force directories, and the few places the
// system names. What the seam has (DirectoryExists, FileExists,
// MakeDirectory) is the seam's own function here, not a copy. Every call
// that can fail returns an os::Status with the system's code (OpenFileHandle:
// an invalid handle, GetLastError() read at once), and every handle is
// released on every way out. The path and name helpers it uses
// (ExtractFileDir, SameFileName ...) are base/win_path.h's, included
// here for every user of this header.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/os_seam.h"
#include "base/win_path.h"

TARN_EXCEPTION_CLASS(ECannotCreateDir, Exception);

// A handle of a file or directory, closed when the object goes.
class THandle {
 public:
  THandle() = default;
  explicit THandle(HANDLE h) : h_(h) {}
  THandle(THandle&& o) noexcept : h_(std::exchange(o.h_, INVALID_HANDLE_VALUE)) {}
  THandle& operator=(THandle&& o) noexcept {
    std::swap(h_, o.h_);
    return *this;
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  ~THandle() {
    if (valid()) CloseHandle(h_);
  }
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  // Closes now; a failure, which for a file written to can mean data not
  // written.
  os::Status Close() {
    if (!valid()) return {};
    return os::Checked(CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)));
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
};

// CreateFileA with these rights, sharing, disposition and flags; an invalid
// handle when it fails (GetLastError() tells why).
THandle OpenFileHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                       DWORD flags = FILE_ATTRIBUTE_NORMAL);

// A file read from its start: to its end, or until more than max_bytes are
// held, so that a caller can refuse a file too large without reading it all.
struct TFileRead {
  bool opened = false;  // false: the open failed
  os::Status status;    // the open's or a read's failure
  std::string bytes;
};
TFileRead ReadFileUpTo(const std::string& path, size_t max_bytes, DWORD share);

// True when the path exists and has the directory attribute; a file that
// is not a directory; one directory made.
using os::DirectoryExists;
using os::FileExists;
using os::MakeDirectory;
// A directory that could not be made: which one, and why in words.
struct TDirectoryNotMade {
  std::string dir;
  std::string reason;
};
// The reason for a directory that the system would not make: a file in its
// place, or the system's words.
std::string NotMadeReason(const os::Status& status);
// Creates the directory with every missing parent, from the outermost one
// inwards (TDirectoryWalk::kWin32Path); the outcome of each level is not
// checked (the result says whether the directory exists at the end). An
// empty path raises ECannotCreateDir.
bool ForceDirectories(const std::string& path);

// CopyFileA, MoveFileExA with its MOVEFILE_ flags, DeleteFileA.
os::Status CopyFileTo(const std::string& from, const std::string& to, bool fail_if_exists);
os::Status MoveFileTo(const std::string& from, const std::string& to, DWORD flags);
os::Status DeleteFileAt(const std::string& path);
// Marks the file to be deleted when Windows next starts (MoveFileExA with
// MOVEFILE_DELAY_UNTIL_REBOOT).
os::Status DeleteWhenWindowsStarts(const std::string& path);
// Takes the read-only attribute off a file that has it.
void ClearReadOnly(const std::string& path);
// The free bytes of the disk that holds the directory.
os::Result<int64_t> FreeDiskBytes(const std::string& dir);

// Names of the subdirectories of a directory (not "." and "..").
std::vector<std::string> SubdirectoryNames(const std::string& directory);
// The full paths of the plain files directly in a directory; nothing when
// it cannot be listed (it is missing, say).
std::optional<std::vector<std::string>> FilesIn(const std::string& directory);

// The Windows directory as the system reports it (read into a 260-byte
// buffer, at most 256 characters), with one backslash appended.
std::string WindowsDirectoryWithBackslash();
// The Windows directory without a backslash at its end; empty when the
// system does not tell it or it does not fit MAX_PATH.
std::string WindowsDirectory();
// The full path of the program's own executable; empty when it does not
// fit MAX_PATH.
std::string ProgramFilePath();

// Starts a program by its command line with WinExec, shown normally; the
// outcome is not examined.
void StartProgram(const std::string& command_line);
