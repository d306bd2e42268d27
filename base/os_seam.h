// The lowest seam over the operating system, which the engine, the programs
// and the archiver share: files, directories, free space, dates and
// attributes. Win32 on Windows, POSIX on Linux; the engine touches the
// platform only through it. Paths are the archive's own (backslashes); on
// Linux each backslash is taken as '/'. Every call that can fail returns an
// os::Status or os::Result (base/os_status.h) with the system's code.
#pragma once

#include <cstdint>
#include <string>

#include "base/os_status.h"

// Where a seek counts from.
enum class SeekOrigin { Begin, Current, End };

namespace os {

// A file opened by the engine; closed when the object goes.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Creates the file anew (truncating an existing one), for reading and writing,
  // not shared.
  static Result<File> Create(const std::string& path);
  // Opens an existing file for reading only.
  static Result<File> OpenRead(const std::string& path);
  // Creates a file that must not exist yet, for reading and writing. On
  // Windows it is shared for deletion, so that it can be removed while a
  // handle is still open (the archiver's clean-up on an interrupt).
  static Result<File> CreateNew(const std::string& path);
  // Takes over a file the caller opened by other means (a descriptor on
  // Linux, a HANDLE on Windows), opened for reading and writing.
  static File Adopt(intptr_t native);

  bool IsOpen() const;
  // The count read (short at the end of the file, or when a later piece
  // failed after some were read), or the failure.
  Result<int64_t> Read(void* buffer, int64_t count);
  // The count written (all of it), or the failure.
  Result<int64_t> Write(const void* buffer, int64_t count);
  // Gives the new position.
  Result<int64_t> Seek(int64_t offset, SeekOrigin origin);
  // Sets the last-write time from a packed MS-DOS date and time in local time.
  Status SetDosDateTime(int32_t dos_date_time);
  // Sets the last-write time to whole seconds since 1970, UTC.
  Status SetUnixTime(int64_t seconds);
  // Sets the permission bits rwxrwxrwx of a Unix mode (nothing more: no
  // set-id or sticky bit); on Windows a mode without the owner's write bit
  // makes the file read-only, any other changes nothing.
  Status SetUnixPermissions(unsigned mode);
  // Cuts the file off at the current position.
  Status SetEnd();
  // The Windows attribute bits, as SetAttributes below does for a path.
  Status SetAttributes(int attributes);
  // Closes now (ok when not open); a failure can mean data not written.
  Status Close();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// The failure of the C runtime's last stream call on this thread (errno; on
// Windows the system's code of the call beneath it where there is one).
Status StreamError();

// The path as the file system takes it: on Linux backslashes become '/'.
std::string NativePath(const std::string& path);

enum class PathKind { kMissing, kFile, kDirectory, kLink, kOther };

// What is at the path itself: a symbolic link (on Windows any reparse point)
// is kLink, not what it points to; a device, pipe or socket is kOther;
// kMissing when nothing is there (nor a directory on the way).
Result<PathKind> KindOf(const std::string& path);

// True when the path's attributes can be read and carry the directory bit.
bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);  // exists and is not a directory
// Creates one directory.
Status MakeDirectory(const std::string& path);
Status RemoveFile(const std::string& path);
// Sets the Windows attribute bits (Linux: the read-only bit as the write permissions).
Status SetAttributes(const std::string& path, int attributes);
// Free bytes on the drive (1 = A, 2 = B, ...; 0 the current one) that holds the
// path.
Result<int64_t> FreeBytes(int drive, const std::string& path);

// What the archiver stores for a file: packed MS-DOS local time and attribute bits.
struct FileStamp {
  int32_t dos_date_time = 0;
  int attributes = 0;
};
Result<FileStamp> ReadFileStamp(const std::string& path);

// A module (the program itself or a library loaded by name) whose resources
// can be read; a library loaded here is freed when the object goes.
class Module {
 public:
  static Module Self();
  static Module Load(const std::string& name);  // IsLoaded() false on failure
  Module(Module&& other) noexcept;
  Module& operator=(Module&&) = delete;
  Module(const Module&) = delete;
  ~Module();
  bool IsLoaded() const { return handle_ != nullptr; }
  // The bytes of the resource of that type and name (matched without regard to
  // case), or nullptr when there is none.
  const void* FindResourceBytes(const std::string& name, const std::string& type,
                                int64_t& size) const;

 private:
  Module(void* handle, bool owned) : handle_(handle), owned_(owned) {}
  void* handle_;
  bool owned_;
};

// True when the system takes this name as it is. Names in archives and on the
// archiver's command line are UTF-8: Linux takes every name; Windows when its
// narrow strings are UTF-8, which the programs' manifest asks for and which
// Windows before 10 version 1903 ignores. ASCII names fit everywhere.
bool SystemTakesName(const std::string& name);

// Gives the processor to other threads for the rest of the time slice.
void YieldTimeSlice();

}  // namespace os
