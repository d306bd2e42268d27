#include "tools/sys_file.h"

#include "tools/errors.h"
#include "tools/member_names.h"

SysFile::SysFile(const std::string& path, const std::string& display_name)
    : file_(os::File::OpenRead(path)),
      display_name_(display_name.empty() ? DisplayPath(path) : display_name) {
  if (!file_.IsOpen()) Fail("cannot open");
}

SysFile::SysFile(os::File file, const std::string& display_name)
    : file_(std::move(file)), display_name_(display_name) {}

void SysFile::Fail(const char* action) {
  failed_ = true;
  throw ESystemError(display_name_ + ": " + action + ": " + os::LastErrorText());
}

int64_t SysFile::Read(void* buffer, int64_t count) {
  const int64_t n = file_.Read(buffer, count);
  if (n < 0) Fail("cannot read");
  return n;
}

int64_t SysFile::Write(const void* buffer, int64_t count) {
  if (count > 0 && file_.Write(buffer, count) != count) Fail("cannot write");
  return count;
}

int64_t SysFile::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t r = file_.Seek(offset, origin);
  if (r < 0) Fail("cannot seek");
  return r;
}

void SysFile::SetEnd() {
  if (!file_.SetEnd()) Fail("cannot set the size");
}

void SysFile::Close() {
  if (!file_.Close()) Fail("cannot close");
}
