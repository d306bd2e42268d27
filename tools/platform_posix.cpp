// POSIX side of the archiver's seam.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "compress/os_seam.h"
#include "tools/platform.h"

namespace sys {

namespace {
bool Fail(std::string& why) {
  why = os::SystemErrorText(static_cast<unsigned long>(errno));
  return false;
}
}  // namespace

bool KindOf(const std::string& path, PathKind& kind, std::string& why) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      kind = PathKind::kMissing;
      return true;
    }
    return Fail(why);
  }
  kind = S_ISLNK(st.st_mode)   ? PathKind::kLink
         : S_ISDIR(st.st_mode) ? PathKind::kDirectory
         : S_ISREG(st.st_mode) ? PathKind::kFile
                               : PathKind::kOther;
  return true;
}

bool Rename(const std::string& from, const std::string& to, bool replace, std::string& why) {
  if (replace) return ::rename(from.c_str(), to.c_str()) == 0 || Fail(why);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return Fail(why);
  // A file system without the no-replace rename: a second link fails on an
  // existing name just the same.
  if (::link(from.c_str(), to.c_str()) != 0) return Fail(why);
  ::unlink(from.c_str());
  return true;
}

bool MakeDirectory(const std::string& path, std::string& why) {
  return ::mkdir(path.c_str(), 0777) == 0 || Fail(why);
}

bool IsTerminal(FILE* stream) {
  return ::isatty(::fileno(stream)) != 0;
}

void SetBinary(FILE*) {}

unsigned CoreCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

void CatchInterrupts(void (*on_interrupt)()) {
  // Blocked here, and so in every thread started later; one thread of our
  // own waits for them, where the clean-up may take locks.
  static sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([on_interrupt] {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    on_interrupt();
  }).detach();
}

void ExitNow(int status) {
  ::_exit(status);
}

char PathSeparator() {
  return '/';
}

}  // namespace sys
