// POSIX side of the directories held open: every name relative to a held
// descriptor (openat, mkdirat, renameat, unlinkat), never through a link.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/os_directory.h"

namespace os {

namespace {
Status Errno() {
  return Status::FromSystem(errno);
}

Status CheckedCall(int result) {
  return result == 0 ? Status() : Errno();
}

PathKind KindOfMode(mode_t mode) {
  return S_ISLNK(mode)   ? PathKind::kLink
         : S_ISDIR(mode) ? PathKind::kDirectory
         : S_ISREG(mode) ? PathKind::kFile
                         : PathKind::kOther;
}

Result<PathKind> KindAt(int dir, const char* name) {
  struct stat st;
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return Errno();
    return PathKind::kMissing;
  }
  return KindOfMode(st.st_mode);
}

// A held directory is only ever a place to look names up in: O_PATH needs no
// read permission for that.
#ifdef O_PATH
constexpr int kHoldFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kHoldFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
}  // namespace

Result<PathKind> KindOf(const std::string& path) {
  return KindAt(AT_FDCWD, path.c_str());
}

Result<Directory> Directory::Open(const std::string& path) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), kHoldFlags);
  if (fd < 0) return Errno();
  Directory dir;
  dir.handle_ = fd;
  dir.path_ = path;
  return dir;
}

Directory::~Directory() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

OpenedChild Directory::OpenChild(const std::string& name) const {
  const int dir = static_cast<int>(handle_);
  OpenedChild child;
  // What is there may change between one look and the next (another thread
  // making it, anyone swapping it): a few more looks, never a followed link.
  for (int look = 0; look < 8; ++look) {
    const int fd = ::openat(dir, name.c_str(), kHoldFlags | O_NOFOLLOW);
    if (fd >= 0) {
      child.result = Child::kOpened;
      child.dir.handle_ = fd;
      child.dir.path_ = PathOf(name);
      return child;
    }
    if (errno == ENOENT) {
      if (::mkdirat(dir, name.c_str(), 0777) == 0 || errno == EEXIST) continue;
      return {Child::kNotMade, Directory(), Errno()};
    }
    if (errno != ENOTDIR && errno != ELOOP) return {Child::kFailed, Directory(), Errno()};
    const Result<PathKind> kind = KindAt(dir, name.c_str());
    if (!kind) return {Child::kFailed, Directory(), kind.status()};
    if (*kind == PathKind::kLink) return {Child::kLink, Directory(), Status()};
    if (*kind != PathKind::kDirectory && *kind != PathKind::kMissing)
      return {Child::kNotDirectory, Directory(), Status()};
  }
  return {Child::kFailed, Directory(), Status::Own(OwnFailure::kChangedWhileOpened)};
}

std::string Directory::PathOf(const std::string& name) const {
  if (path_.empty()) return name;
  return path_.back() == '/' ? path_ + name : path_ + '/' + name;
}

Result<PathKind> Directory::KindOf(const std::string& name) const {
  return KindAt(static_cast<int>(handle_), name.c_str());
}

Result<File> Directory::CreateNew(const std::string& name) const {
  const int fd = ::openat(static_cast<int>(handle_), name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Errno();
  return File::Adopt(fd);
}

Status Directory::Rename(const std::string& from, const std::string& to, bool replace) const {
  const int dir = static_cast<int>(handle_);
  if (replace) return CheckedCall(::renameat(dir, from.c_str(), dir, to.c_str()));
  if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return Errno();
  // A file system without the no-replace rename: a second link fails on an
  // existing name just the same.
  if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return Errno();
  ::unlinkat(dir, from.c_str(), 0);
  return {};
}

Status Directory::MakeLink(const std::string& name, const std::string& target) const {
  return CheckedCall(::symlinkat(target.c_str(), static_cast<int>(handle_), name.c_str()));
}

Status Directory::Remove(const std::string& name) const {
  return CheckedCall(::unlinkat(static_cast<int>(handle_), name.c_str(), 0));
}

Result<File> Directory::Itself() const {
  // The held descriptor is only good for looking names up in (O_PATH): the
  // directory opened again through it, as ".", which is never a link.
  const int fd = ::openat(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Errno();
  return File::Adopt(fd);
}

Status Directory::SetUnixPermissions(unsigned mode) const {
  Result<File> itself = Itself();
  return itself ? itself->SetUnixPermissions(mode) : itself.status();
}

Status PathFits(const std::string& path) {
  if (path.size() < PATH_MAX) return {};
  return Status::FromSystem(ENAMETOOLONG);
}

}  // namespace os
