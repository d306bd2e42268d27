// POSIX side of the archiver's file system seam: every name relative to a
// held descriptor (openat, mkdirat, renameat, unlinkat), never through a link.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "tools/file_system.h"

namespace sys {

namespace {
bool Fail(std::string& why) {
  why = os::SystemErrorText(static_cast<unsigned long>(errno));
  return false;
}

PathKind KindOfMode(mode_t mode) {
  return S_ISLNK(mode)   ? PathKind::kLink
         : S_ISDIR(mode) ? PathKind::kDirectory
         : S_ISREG(mode) ? PathKind::kFile
                         : PathKind::kOther;
}

bool KindAt(int dir, const char* name, PathKind& kind, std::string& why) {
  struct stat st;
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return Fail(why);
    kind = PathKind::kMissing;
    return true;
  }
  kind = KindOfMode(st.st_mode);
  return true;
}

// A held directory is only ever a place to look names up in: O_PATH needs no
// read permission for that.
#ifdef O_PATH
constexpr int kHoldFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kHoldFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
}  // namespace

bool KindOf(const std::string& path, PathKind& kind, std::string& why) {
  return KindAt(AT_FDCWD, path.c_str(), kind, why);
}

bool Directory::Open(const std::string& path, Directory& dir, std::string& why) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), kHoldFlags);
  if (fd < 0) return Fail(why);
  dir = Directory();
  dir.handle_ = fd;
  dir.path_ = path;
  return true;
}

Directory::~Directory() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Directory::Child Directory::OpenChild(const std::string& name, Directory& child,
                                      std::string& why) const {
  const int dir = static_cast<int>(handle_);
  // What is there may change between one look and the next (another thread
  // making it, anyone swapping it): a few more looks, never a followed link.
  for (int look = 0; look < 8; ++look) {
    const int fd = ::openat(dir, name.c_str(), kHoldFlags | O_NOFOLLOW);
    if (fd >= 0) {
      child = Directory();
      child.handle_ = fd;
      child.path_ = PathOf(name);
      return Child::kOpened;
    }
    if (errno == ENOENT) {
      if (::mkdirat(dir, name.c_str(), 0777) == 0 || errno == EEXIST) continue;
      Fail(why);
      return Child::kNotMade;
    }
    if (errno != ENOTDIR && errno != ELOOP) {
      Fail(why);
      return Child::kFailed;
    }
    PathKind kind = PathKind::kMissing;
    if (!KindAt(dir, name.c_str(), kind, why)) return Child::kFailed;
    if (kind == PathKind::kLink) return Child::kLink;
    if (kind != PathKind::kDirectory && kind != PathKind::kMissing) return Child::kNotDirectory;
  }
  why = "changed again and again while it was opened";
  return Child::kFailed;
}

std::string Directory::PathOf(const std::string& name) const {
  if (path_.empty()) return name;
  return path_.back() == '/' ? path_ + name : path_ + '/' + name;
}

bool Directory::KindOf(const std::string& name, PathKind& kind, std::string& why) const {
  return KindAt(static_cast<int>(handle_), name.c_str(), kind, why);
}

bool Directory::CreateNew(const std::string& name, os::File& file, std::string& why) const {
  const int fd = ::openat(static_cast<int>(handle_), name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(why);
  file = os::File::Adopt(fd);
  return true;
}

bool Directory::Rename(const std::string& from, const std::string& to, bool replace,
                       std::string& why) const {
  const int dir = static_cast<int>(handle_);
  if (replace) return ::renameat(dir, from.c_str(), dir, to.c_str()) == 0 || Fail(why);
  if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return Fail(why);
  // A file system without the no-replace rename: a second link fails on an
  // existing name just the same.
  if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return Fail(why);
  ::unlinkat(dir, from.c_str(), 0);
  return true;
}

bool Directory::MakeLink(const std::string& name, const std::string& target,
                         std::string& why) const {
  return ::symlinkat(target.c_str(), static_cast<int>(handle_), name.c_str()) == 0 || Fail(why);
}

bool Directory::Remove(const std::string& name, std::string& why) const {
  return ::unlinkat(static_cast<int>(handle_), name.c_str(), 0) == 0 || Fail(why);
}

bool PathFits(const std::string& path, std::string& why) {
  if (path.size() < PATH_MAX) return true;
  why = os::SystemErrorText(ENAMETOOLONG);
  return false;
}

}  // namespace sys
