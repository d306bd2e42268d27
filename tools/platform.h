// The archiver's own seam over the system, beyond the OS seam's files and
// directories (base/os_seam.h, base/os_directory.h): the terminal, the number of cores,
// the user's interrupt and the owners of files. POSIX on Linux, Win32 on Windows
// (platform_posix.cpp, platform_win32.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace sys {

// True when the stream is a terminal (progress is drawn only there).
bool IsTerminal(FILE* stream);
// Stream bytes unchanged (no CR LF translation on Windows).
void SetBinary(FILE* stream);
unsigned CoreCount();

// From now on an interrupt (Ctrl-C and SIGINT, SIGTERM; on Windows the
// console's control events) calls on_interrupt on a thread of its own instead
// of ending the process; on_interrupt ends it with ExitNow. Call it before
// any other thread starts.
void CatchInterrupts(void (*on_interrupt)());
[[noreturn]] void ExitNow(int status);

// Who owns the file at path (a link followed, as a reads it): its ids and,
// where the system's user and group databases know them, their names.
// Nothing on Windows, nor for a file that cannot be looked at.
struct FileOwner {
  bool known = false;
  uint32_t uid = 0, gid = 0;
  std::string user, group;
};
FileOwner OwnerOf(const std::string& path);

// The system's separator ('/' on Linux, '\' on Windows).
char PathSeparator();

}  // namespace sys
