// Win32 side of the archiver's seam.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <thread>

#include "tools/platform.h"

namespace sys {

namespace {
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

FileOwner OwnerOf(const std::string&) {
  return {};
}

char PathSeparator() {
  return '\\';
}

}  // namespace sys
