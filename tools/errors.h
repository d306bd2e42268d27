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

// A system call failed: the file, what was tried and the cause in words.
TARN_EXCEPTION_CLASS(ESystemError, ENamedError);
// The file is not an archive of this format, or its records contradict its header.
TARN_EXCEPTION_CLASS(ENotAnArchive, ENamedError);
// A member's name cannot be written here: device names, NUL bytes, names the
// system would change, a directory part that passes through a link.
TARN_EXCEPTION_CLASS(ERefusedName, ENamedError);
// An existing file that is not replaced without -f.
TARN_EXCEPTION_CLASS(EFileExists, ENamedError);
// A file or an archive larger than the format can hold.
TARN_EXCEPTION_CLASS(ETooLarge, ENamedError);
// The archive's path holds something that must not be replaced by an archive.
TARN_EXCEPTION_CLASS(ENotReplaceable, ENamedError);
// A request this archiver does not carry out.
TARN_EXCEPTION_CLASS(EUnsupported, ENamedError);
