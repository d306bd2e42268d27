// COM for the program's GUI thread: the shell's link object can only be made
// while COM is initialised. The program entry creates one UPTShell95 before
// the main window and keeps it until the end, so CoUninitialize runs after
// every window and COM object is gone.
#pragma once

#include <objbase.h>

// The single-threaded apartment for a thread with windows; the multithreaded
// one for a run that shows none (it makes no window of its own, where the
// single-threaded one does).
enum class TComApartment { kSingleThreaded, kMultiThreaded };

class UPTShell95 {
 public:
  // The status is not examined: a thread where COM is already initialised
  // (S_FALSE) works the same, and without COM a link simply cannot be saved.
  explicit UPTShell95(TComApartment apartment = TComApartment::kSingleThreaded) {
    CoInitializeEx(nullptr, apartment == TComApartment::kMultiThreaded ? COINIT_MULTITHREADED
                                                                       : COINIT_APARTMENTTHREADED);
  }
  ~UPTShell95() { CoUninitialize(); }
  UPTShell95(const UPTShell95&) = delete;
  UPTShell95& operator=(const UPTShell95&) = delete;
};
