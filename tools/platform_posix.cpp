// POSIX side of the archiver's seam.
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <thread>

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

char PathSeparator() {
  return '/';
}

}  // namespace sys
