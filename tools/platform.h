// The archiver's own seam over the system, beyond the engine's: what lies at a
// path without following links, renaming with or without replacing, the
// terminal, the number of cores, and the user's interrupt. POSIX on Linux,
// Win32 on Windows (platform_posix.cpp, platform_win32.cpp). Failures come
// back with the system's cause in words, for messages that name the file.
#pragma once

#include <cstdio>
#include <string>

namespace sys {

enum class PathKind { kMissing, kFile, kDirectory, kLink, kOther };

// What is at the path itself: a symbolic link (on Windows any reparse point)
// is kLink, not what it points to; a device, pipe or socket is kOther. False,
// with the cause in why, when the system cannot tell.
bool KindOf(const std::string& path, PathKind& kind, std::string& why);

// Renames from to to. With replace an existing file (or link) at to is
// replaced, never followed; without it the call fails when to exists.
bool Rename(const std::string& from, const std::string& to, bool replace, std::string& why);

// Creates one directory; one that exists already is a failure too.
bool MakeDirectory(const std::string& path, std::string& why);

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

// The system's separator ('/' on Linux, '\' on Windows).
char PathSeparator();

}  // namespace sys
