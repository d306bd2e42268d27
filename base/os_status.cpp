// The words for the failures the programs find themselves (os::OwnFailure),
// which SystemErrorText gives beside the system's own.
#include "base/os_status.h"

namespace os {

Status Status::Own(OwnFailure failure) {
  const int code = static_cast<int>(failure);
  return Status(code, code);
}

const char* OwnFailureText(unsigned long code) {
  switch (static_cast<OwnFailure>(code)) {
    case OwnFailure::kChangedWhileOpened:
      return "changed again and again while it was opened";
    case OwnFailure::kMovedMeanwhile:
      return "made outside its directory: the directory was moved or replaced meanwhile";
    case OwnFailure::kLinksNotMade:
      return "symbolic links are not made on Windows";
  }
  return nullptr;
}

}  // namespace os
