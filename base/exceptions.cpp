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
    default:
      return "I/O error " + std::to_string(error_code);
  }
}

namespace msg {
std::string NameNeedsUtf8(const std::string& name) {
  return "The file name \"" + name +
         "\" needs a system that takes UTF-8 file names (Windows 10 version 1903 or later)";
}
std::string CannotCreateFile(const std::string& path) {
  return "Cannot create file " + path;
}
std::string CannotOpenFile(const std::string& path) {
  return "Cannot open file " + path;
}
std::string ResourceNotFound(const std::string& name) {
  return "Resource " + name + " not found";
}
std::string CouldNotLoadModule(const std::string& module) {
  return "Could not load " + module + " DLL";
}
std::string WithErrorCode(const std::string& what, unsigned long error_code) {
  return what + " (error " + std::to_string(error_code) + ")";
}
}  // namespace msg
