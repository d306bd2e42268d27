/*
 * Forwards each operation to an os::File and turns a failed result into an exception through Fail,
 * so callers need not test for errors.
 */
#include "tools/sys_file.h"

#include "tools/errors.h"
#include "tools/member_names.h"

SysFile::SysFile(const std::string& path, const std::string& display_name)
    : display_name_(display_name.empty() ? DisplayPath(path) : display_name) {
  os::Result<os::File> opened = os::File::OpenRead(path);
  if (!opened) Fail("cannot open", opened.status());
  file_ = std::move(*opened);
}

SysFile::SysFile(os::File file, const std::string& display_name)
    : file_(std::move(file)), display_name_(display_name) {}

void SysFile::Fail(const char* action, const os::Status& why) {
  // Set before the throw, so other threads can see the failure while the exception is still
  // unwinding.
  failed_ = true;
  throw ESystemError(msg::SystemFailure(display_name_ + ": " + action, why));
}

int64_t SysFile::Read(void* buffer, int64_t count) {
  const os::Result<int64_t> n = file_.Read(buffer, count);
  if (!n) Fail("cannot read", n.status());
  // May be less than count; that is returned to the caller and is not a failure.
  return *n;
}

int64_t SysFile::Write(const void* buffer, int64_t count) {
  // An empty or negative count is handed back without touching the file.
  if (count <= 0) return count;
  if (const os::Result<int64_t> n = file_.Write(buffer, count); !n)
    Fail("cannot write", n.status());
  return count;
}

int64_t SysFile::Seek(int64_t offset, SeekOrigin origin) {
  const os::Result<int64_t> r = file_.Seek(offset, origin);
  if (!r) Fail("cannot seek", r.status());
  return *r;
}

void SysFile::SetEnd() {
  if (const os::Status s = file_.SetEnd(); !s) Fail("cannot set the size", s);
}

void SysFile::Close() {
  if (const os::Status s = file_.Close(); !s) Fail("cannot close", s);
}
