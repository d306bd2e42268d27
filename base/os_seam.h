// The engine's thin seam over the operating system: files, directories, free
// space, dates and attributes. Win32 on Windows, POSIX on Linux; the engine
// touches the platform only through it. Paths are the archive's own
// (backslashes); on Linux each backslash is taken as '/'.
#pragma once

#include <cstdint>
#include <string>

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
  // not shared. On failure the result is closed and LastErrorCode() tells why.
  static File Create(const std::string& path);
  // Opens an existing file for reading only.
  static File OpenRead(const std::string& path);
  // Creates a file that must not exist yet, for reading and writing. On
  // Windows it is shared for deletion, so that it can be removed while a
  // handle is still open (the archiver's clean-up on an interrupt).
  static File CreateNew(const std::string& path);
  // Takes over a file the caller opened by other means (a descriptor on
  // Linux, a HANDLE on Windows), opened for reading and writing.
  static File Adopt(intptr_t native);

  bool IsOpen() const;
  // Both return the count moved, or -1 on a failure of the system call.
  int64_t Read(void* buffer, int64_t count);
  int64_t Write(const void* buffer, int64_t count);
  // Returns the new position or -1.
  int64_t Seek(int64_t offset, SeekOrigin origin);
  // Sets the last-write time from a packed MS-DOS date and time in local time.
  bool SetDosDateTime(int32_t dos_date_time);
  // Sets the last-write time to whole seconds since 1970, UTC.
  bool SetUnixTime(int64_t seconds);
  // Sets the permission bits rwxrwxrwx of a Unix mode (nothing more: no
  // set-id or sticky bit); on Windows a mode without the owner's write bit
  // makes the file read-only, any other changes nothing.
  bool SetUnixPermissions(unsigned mode);
  // Cuts the file off at the current position.
  bool SetEnd();
  // The Windows attribute bits, as SetAttributes below does for a path.
  bool SetAttributes(int attributes);
  bool Close();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// The error of the last failed call, as a Windows system error code (errno is
// mapped on Linux: 2 not found, 3 bad path, 4 too many files, 5 access denied).
int LastErrorCode();
// The system's own words for one of its error codes (a Win32 error code on
// Windows, an errno value on Linux), without the full stop and line end the
// system puts after them: "Access is denied", "No space left on device";
// "system error N" when the system has no words for it. Every message of the
// program that gives a system's reason takes it from here.
std::string SystemErrorText(unsigned long error_code);
// SystemErrorText of the failure of this seam's last call, for messages
// that name the file and the cause.
std::string LastErrorText();

// The path as the file system takes it: on Linux backslashes become '/'.
std::string NativePath(const std::string& path);

// True when the path's attributes can be read and carry the directory bit.
bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);  // exists and is not a directory
// Creates one directory; on failure returns false and LastErrorCode() tells why.
bool MakeDirectory(const std::string& path);
bool RemoveFile(const std::string& path);
// Sets the Windows attribute bits (Linux: the read-only bit as the write permissions).
bool SetAttributes(const std::string& path, int attributes);
// Free bytes on the drive (1 = A, 2 = B, ...; 0 the current one) that holds the
// path; -1 when the query fails.
int64_t FreeBytes(int drive, const std::string& path);

// What the archiver stores for a file: packed MS-DOS local time and attribute bits.
struct FileStamp {
  int32_t dos_date_time = 0;
  int attributes = 0;
  bool ok = false;
};
FileStamp ReadFileStamp(const std::string& path);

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
