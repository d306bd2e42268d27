// POSIX side of the archiver's seam.
#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/platform.h"

namespace sys {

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

namespace {

// The name of a user or group id, empty when the database has none: get
// is getpwuid_r or getgrgid_r, known the names looked up so far (they are
// few, and each lookup may read a file).
template <typename Entry, typename Get>
std::string NameOf(uint32_t id, Get get, char* Entry::*name,
                   std::map<uint32_t, std::string>& known) {
  if (const auto found = known.find(id); found != known.end()) return found->second;
  Entry entry{};
  Entry* result = nullptr;
  std::vector<char> buffer(16384);
  std::string text;
  if (get(id, &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr)
    text = result->*name;
  return known.emplace(id, text).first->second;
}

}  // namespace

FileOwner OwnerOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  static std::mutex lock;  // a collects files on more than one thread
  static std::map<uint32_t, std::string> users, groups;
  std::lock_guard<std::mutex> hold(lock);
  FileOwner owner;
  owner.known = true;
  owner.uid = st.st_uid;
  owner.gid = st.st_gid;
  owner.user = NameOf<passwd>(owner.uid, ::getpwuid_r, &passwd::pw_name, users);
  owner.group = NameOf<group>(owner.gid, ::getgrgid_r, &group::gr_name, groups);
  return owner;
}

char PathSeparator() {
  return '/';
}

}  // namespace sys
