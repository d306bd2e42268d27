// A file as a stream for the archiver: like the engine's file stream, but
// every failure is an ESystemError that names the file, what was tried and
// the system's cause ("out.arc: cannot write: No space left on device").
#pragma once

#include <atomic>
#include <string>

#include "base/os_seam.h"
#include "compress/stream.h"

class SysFile : public TStream {
 public:
  // Opens the file at path for reading; display_name names it in messages
  // (empty: the path itself).
  explicit SysFile(const std::string& path, const std::string& display_name = std::string());
  // A file opened already, for reading and writing.
  SysFile(os::File file, const std::string& display_name);
  int64_t Read(void* buffer, int64_t count) override;
  // Writes all or raises: a short write is a failure with its cause.
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  // A failure when the system refuses the date (the file stays as it is).
  os::Status SetDosDateTime(int32_t dos_date_time) { return file_.SetDosDateTime(dos_date_time); }
  os::Status SetUnixTime(int64_t seconds) { return file_.SetUnixTime(seconds); }
  os::Status SetUnixPermissions(unsigned mode) { return file_.SetUnixPermissions(mode); }
  // A failure when the system refuses the attributes (the file stays as it is).
  os::Status SetAttributes(int attributes) { return file_.SetAttributes(attributes); }
  void SetEnd();  // cuts the file off at the current position
  void Close();
  // True once an operation has failed (and raised).
  bool Failed() const { return failed_; }

 private:
  [[noreturn]] void Fail(const char* action, const os::Status& why);
  os::File file_;
  std::string display_name_;
  std::atomic<bool> failed_{false};  // read by other threads of the archiver
};
