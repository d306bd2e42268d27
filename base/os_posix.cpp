// POSIX side of the OS seam. Each failure carries errno and the Windows code
// it maps to, so that the engine's messages are the same on both systems.
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <type_traits>

#include "base/os_seam.h"

namespace os {
namespace {

// Carries out the seam's file, directory, time and module calls with POSIX system calls. The open
// functions pass their descriptor to Opened, which wraps it in a File or reports errno; from then
// on that File owns it, and -1 means that it holds none. Reads and writes share the Transfer loop.
// When a system call fails, errno must be taken before another call can overwrite it;
// Status::FromSystem then keeps it beside its mapped Windows code.
int MapErrno(int e) {
  switch (e) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      // Code 3 satisfies Status::not_found(), so a path that runs through a plain file (ENOTDIR)
      // counts as not found, just like ENOENT.
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return 5;
    case EEXIST:
      return 183;  // ERROR_ALREADY_EXISTS
    case ENOSPC:
      return 112;  // ERROR_DISK_FULL
    default:
      // Moved up by 1000 so that it cannot pass for one of the Windows codes above: EIO, 5 on
      // Linux, becomes 1005 rather than 5, access denied.
      return 1000 + e;
  }
}

Status Errno() {
  return Status::FromSystem(errno);
}

}  // namespace

File::File(File&& other) noexcept : fd_(other.fd_) {
  // Otherwise both objects would close the same number, and the second close could hit a file
  // opened since.
  other.fd_ = -1;
}
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // Releases the file held so far, which would leak otherwise. A failure of this close is
    // dropped, so a caller that needs to know calls Close() before assigning.
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}
File::~File() {
  Close();
}

Status Status::FromSystem(int native_code) {
  if (native_code == 0) return Status();
  // Own failures are not errno values: they keep their number as both codes, where MapErrno would
  // add 1000 to it.
  if (OwnFailureText(static_cast<unsigned long>(native_code)))
    return Status(native_code, native_code);
  return Status(MapErrno(native_code), native_code);
}

Status LastError() {
  return Errno();
}

Status StreamError() {
  return Errno();
}

std::string SystemErrorText(unsigned long native_code) {
  if (const char* own = OwnFailureText(native_code)) return own;
  char buffer[256];
  // The GNU strerror_r may give a text of its own instead of filling the buffer.
  const auto text = [&](auto r) -> const char* {
    // The lambda is generic so that the branch that does not fit is discarded at compile time: the
    // POSIX strerror_r returns an int, the GNU one a char pointer.
    if constexpr (std::is_same_v<decltype(r), int>)
      return r == 0 ? buffer : nullptr;
    else
      return r;
  };
  const char* words = text(::strerror_r(static_cast<int>(native_code), buffer, sizeof buffer));
  std::string s = words ? words : "";
  if (s.empty() || s.rfind("Unknown error", 0) == 0)
    return "system error " + std::to_string(native_code);
  return s;
}

namespace {
Result<File> Opened(int fd) {
  if (fd < 0) return Errno();
  return File::Adopt(fd);
}
}  // namespace

Result<File> File::Create(const std::string& path) {
  // O_CLOEXEC keeps the descriptor out of programs started with exec; the umask takes its bits
  // from 0666.
  return Opened(::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

Result<File> File::CreateNew(const std::string& path) {
  // O_EXCL makes the check and the creation one step, so no other process can slip a file in
  // between. An existing name gives EEXIST, mapped to 183.
  return Opened(::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

File File::Adopt(intptr_t native) {
  File f;
  f.fd_ = static_cast<int>(native);
  return f;
}

Result<File> File::OpenRead(const std::string& path) {
  Result<File> f = Opened(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  // open() accepts a directory for reading, so it is turned away here with EISDIR, mapped to 5; f
  // closes the descriptor on return.
  if (f && ::fstat(f->fd_, &st) == 0 && S_ISDIR(st.st_mode)) return Status::FromSystem(EISDIR);
  return f;
}

bool File::IsOpen() const {
  return fd_ >= 0;
}

namespace {
// Moves up to count bytes through read or write, retrying short and
// interrupted calls. A failure after some bytes have moved ends a read
// with what it got; a write fails.
template <bool kPartialIsDone, typename Call>
Result<int64_t> Transfer(Call call, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = call(done, static_cast<size_t>(count - done));
    if (n < 0) {
      // A signal came before any byte moved; done is unchanged, so the same piece is asked for
      // again.
      if (errno == EINTR) continue;
      // If 60 of 100 bytes moved before the error, a read returns 60, while a write returns the
      // failure although those 60 bytes are already written.
      if (done == 0 || !kPartialIsDone) return Errno();
      return done;
    }
    // For a read, zero means the end of the file, and the count so far is the result.
    if (n == 0) {
      // Nothing taken and no error: the device is full.
      if (!kPartialIsDone) return Status::FromSystem(ENOSPC);
      break;
    }
    done += n;
  }
  return done;
}
}  // namespace

Result<int64_t> File::Read(void* buffer, int64_t count) {
  auto* p = static_cast<char*>(buffer);
  // The offset moves only through the buffer; the file's own position advances with each call.
  return Transfer<true>([&](int64_t at, size_t n) { return ::read(fd_, p + at, n); }, count);
}

Result<int64_t> File::Write(const void* buffer, int64_t count) {
  const auto* p = static_cast<const char*>(buffer);
  return Transfer<false>([&](int64_t at, size_t n) { return ::write(fd_, p + at, n); }, count);
}

Result<int64_t> File::Seek(int64_t offset, SeekOrigin origin) {
  const int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                     : origin == SeekOrigin::Current ? SEEK_CUR
                                                     : SEEK_END;
  const off_t r = ::lseek(fd_, offset, whence);
  if (r < 0) return Errno();
  return static_cast<int64_t>(r);
}

Status File::SetDosDateTime(int32_t dos) {
  const auto d = static_cast<uint32_t>(dos);
  struct tm tm {};
  // DOS years count from 1980 and tm_year from 1900; DOS months start at 1 and tm_mon at 0.
  // 0x58CF63C5 holds year 44, month 6, day 15, hour 12, minute 30 and 5 two-second steps: 15 June
  // 2024, 12:30:10.
  tm.tm_year = static_cast<int>((d >> 25) & 0x7F) + 80;
  tm.tm_mon = static_cast<int>((d >> 21) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>((d >> 16) & 0x1F);
  tm.tm_hour = static_cast<int>((d >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((d >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>(d & 0x1F) * 2;
  // Lets mktime work out whether summer time applied on that date.
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  // mktime carries fields out of range over instead of refusing them: month 0 becomes December of
  // the year before.
  if (t == static_cast<time_t>(-1)) return Status::FromSystem(EINVAL);
  struct timespec times[2];
  times[0].tv_sec = t;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  if (::futimens(fd_, times) != 0) return Errno();
  return {};
}

Status File::SetEnd() {
  // A position beyond the end makes ftruncate lengthen the file, and the gap reads as zeros.
  const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(fd_, pos) != 0) return Errno();
  return {};
}

namespace {
// The permissions of a file with the read-only bit of attributes applied.
mode_t ModeWithAttributes(mode_t mode, int attributes) {
  mode &= 07777;
  // Read-only takes the write bit from owner, group and others, but clearing it gives it back to
  // the owner alone: 0664 becomes 0444, and later 0644.
  if (attributes & 0x01) return mode & static_cast<mode_t>(~0222);
  return mode | S_IWUSR;
}
}  // namespace

Status File::SetUnixTime(int64_t seconds) {
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(seconds);
  times[0].tv_nsec = 0;
  times[1] = times[0];
  if (::futimens(fd_, times) != 0) return Errno();
  return {};
}

Status File::SetUnixPermissions(unsigned mode) {
  if (::fchmod(fd_, static_cast<mode_t>(mode & 0777)) != 0) return Errno();
  return {};
}

Status File::SetAttributes(int attributes) {
  struct stat st;
  if (::fstat(fd_, &st) != 0 || ::fchmod(fd_, ModeWithAttributes(st.st_mode, attributes)) != 0)
    return Errno();
  return {};
}

Status File::Close() {
  if (fd_ < 0) return {};
  const int r = ::close(fd_);
  // Cleared even when close failed: Linux has released the number by then, and a second close
  // could hit another file.
  fd_ = -1;
  if (r != 0) return Errno();
  return {};
}

std::string NativePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  // stat follows symbolic links: a link to a directory counts as a directory, a dangling link as
  // nothing.
  return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

Status MakeDirectory(const std::string& path) {
  if (::mkdir(NativePath(path).c_str(), 0777) != 0) return Errno();
  return {};
}

Status RemoveFile(const std::string& path) {
  if (::unlink(NativePath(path).c_str()) != 0) return Errno();
  return {};
}

Status SetAttributes(const std::string& path, int attributes) {
  const std::string p = NativePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 ||
      ::chmod(p.c_str(), ModeWithAttributes(st.st_mode, attributes)) != 0)
    return Errno();
  return {};
}

Result<int64_t> FreeBytes(int /*drive*/, const std::string& path) {
  // No drive letters here: ask about the nearest existing directory of the path.
  std::string dir = NativePath(path);
  for (;;) {
    auto slash = dir.find_last_of('/');
    // The last part is dropped before the first look, as if it were a file name: a/b/c asks about
    // a/b, then a, then the current directory.
    dir = slash == std::string::npos ? std::string(".")
          : slash == 0               ? std::string("/")
                                     : dir.substr(0, slash);
    if (DirectoryExists(dir)) break;
    // The step above maps both of these to themselves, so without this stop the loop would not
    // end; statvfs then reports the failure.
    if (dir == "." || dir == "/") break;
  }
  struct statvfs vs;
  if (::statvfs(dir.c_str(), &vs) != 0) return Errno();
  // f_bavail leaves out the blocks reserved for the superuser and counts in units of f_frsize.
  return static_cast<int64_t>(vs.f_bavail) * static_cast<int64_t>(vs.f_frsize);
}

Result<FileStamp> ReadFileStamp(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0) return Errno();
  struct tm tm {};
  time_t t = st.st_mtime;
  localtime_r(&t, &tm);
  int year = tm.tm_year - 80;
  if (year < 0) {  // before 1980: the format cannot hold it
    year = 0;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  }
  // The year has seven bits, so 2107 is the last; a later date keeps its month, day and time under
  // that year.
  if (year > 127) year = 127;
  const uint32_t date = (static_cast<uint32_t>(year) << 9) |
                        (static_cast<uint32_t>(tm.tm_mon + 1) << 5) |
                        static_cast<uint32_t>(tm.tm_mday);
  // Seconds are stored halved, so an odd one is rounded down: 59 is kept as 29 and reads back as
  // 58.
  const uint32_t time = (static_cast<uint32_t>(tm.tm_hour) << 11) |
                        (static_cast<uint32_t>(tm.tm_min) << 5) |
                        static_cast<uint32_t>(tm.tm_sec / 2);
  stamp.dos_date_time = static_cast<int32_t>((date << 16) | time);
  // The archive bit is set for each file; read-only depends on the owner's write bit alone.
  stamp.attributes = 0x20 | ((st.st_mode & S_IWUSR) ? 0 : 0x01);
  return stamp;
}

bool SystemTakesName(const std::string&) {
  return true;
}

void YieldTimeSlice() {
  sched_yield();
}

}  // namespace os

// Linux has no resources in its modules: a library can be loaded, but no resource is found in it.
#include <dlfcn.h>

namespace os {
Module Module::Self() {
  // Only the address matters: it makes IsLoaded() true, and owned_ being false keeps it from
  // dlclose.
  static int self_marker;
  return Module(&self_marker, false);
}
Module Module::Load(const std::string& name) {
  return Module(::dlopen(name.c_str(), RTLD_LAZY), true);
}
Module::Module(Module&& other) noexcept : handle_(other.handle_), owned_(other.owned_) {
  other.handle_ = nullptr;
}
Module::~Module() {
  if (handle_ && owned_) ::dlclose(handle_);
}
const void* Module::FindResourceBytes(const std::string&, const std::string&, int64_t& size) const {
  size = 0;
  return nullptr;
}
}  // namespace os
