/*
 * Turns an input/output error code into the exception's message, fixed at construction, and keeps
 * the code beside it.
 */
#include "base/exceptions.h"

EInOutError::EInOutError(int error_code)
    : Exception(MessageFor(error_code)), error_code_(error_code) {}

std::string EInOutError::MessageFor(int error_code) {
  switch (error_code) {
    case kFileNotFoundErrorCode:
      return "File not found";
    case kInvalidFileNameErrorCode:
      return "Invalid filename";
    case kTooManyOpenFilesErrorCode:
      return "Too many open files";
    case kAccessDeniedErrorCode:
      return "File access denied";
    case kFileNotOpenErrorCode:
      return "File not open";
    case kDiskFullErrorCode:
      return "Disk full";
    // A code without words of its own still shows its number: 32 gives "I/O error 32".
    default:
      return "I/O error " + std::to_string(error_code);
  }
}
