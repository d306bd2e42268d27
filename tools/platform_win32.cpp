// Win32 side of the archiver's seam.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <thread>

#include "compress/os_seam.h"
#include "tools/platform.h"

namespace sys {

namespace {
bool Fail(std::string& why) {
  why = os::LastErrorText();
  return false;
}

void (*interrupt_handler)() = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      interrupt_handler();  // ends the process
      return TRUE;
    default:
      return FALSE;
  }
}
}  // namespace

bool KindOf(const std::string& path, PathKind& kind, std::string& why) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = ::GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
      kind = PathKind::kMissing;
      return true;
    }
    return Fail(why);
  }
  kind = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? PathKind::kLink
         : (a & FILE_ATTRIBUTE_DIRECTORY)   ? PathKind::kDirectory
         : (a & FILE_ATTRIBUTE_DEVICE)      ? PathKind::kOther
                                            : PathKind::kFile;
  return true;
}

bool Rename(const std::string& from, const std::string& to, bool replace, std::string& why) {
  if (replace) {
    // A read-only file in the way is replaced too, as asked.
    const DWORD a = ::GetFileAttributesA(to.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) &&
        !(a & FILE_ATTRIBUTE_DIRECTORY))
      ::SetFileAttributesA(to.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
  }
  return ::MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0 ||
         Fail(why);
}

bool MakeDirectory(const std::string& path, std::string& why) {
  return os::MakeDirectory(path) || Fail(why);
}

bool IsTerminal(FILE* stream) {
  return ::_isatty(::_fileno(stream)) != 0;
}

void SetBinary(FILE* stream) {
  ::_setmode(::_fileno(stream), _O_BINARY);
}

unsigned CoreCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

void CatchInterrupts(void (*on_interrupt)()) {
  // The system calls the handler on a thread of its own.
  interrupt_handler = on_interrupt;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void ExitNow(int status) {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  ::ExitProcess(static_cast<UINT>(status));
}

char PathSeparator() {
  return '\\';
}

}  // namespace sys
