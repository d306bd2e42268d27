// The archiver's own failures, each a class that carries only its message.
#pragma once

#include <string>

#include "compress/engine_errors.h"

// The command line is wrong: exit status 2.
TARN_EXCEPTION_CLASS(EUsage, Exception);

// A failure whose message already names the file or member it is about, so
// that it is shown as it stands (the engine's own messages get the member's
// name put in front).
TARN_EXCEPTION_CLASS(ENamedError, Exception);

// A path given to be stored that climbs out of its tree with "..": shown with
// the engine's failures, the file's name before it.
TARN_EXCEPTION_CLASS(ERefusedPath, Exception);

// The archiver's own messages; those every program shares are in base/messages.h.
namespace msg {
inline std::string RefusedParentReference(const std::string& path) {
  return "Refusing a path with \"..\": " + path;
}
}  // namespace msg

#define TOOLS_NAMED_ERROR(Name)                                         \
  class Name : public ENamedError {                                     \
   public:                                                              \
    explicit Name(const std::string& message) : ENamedError(message) {} \
  }

// A system call failed: the file, what was tried and the cause in words.
TOOLS_NAMED_ERROR(ESystemError);
// The file is not an archive of this format, or its records contradict its header.
TOOLS_NAMED_ERROR(ENotAnArchive);
// A member's name cannot be written here: device names, NUL bytes, names the
// system would change, a directory part that passes through a link.
TOOLS_NAMED_ERROR(ERefusedName);
// An existing file that is not replaced without -f.
TOOLS_NAMED_ERROR(EFileExists);
// A file or an archive larger than the format can hold.
TOOLS_NAMED_ERROR(ETooLarge);
// The archive's path holds something that must not be replaced by an archive.
TOOLS_NAMED_ERROR(ENotReplaceable);

#undef TOOLS_NAMED_ERROR
