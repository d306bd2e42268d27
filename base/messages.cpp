/*
 * Builds the shared messages that carry a name, a path or the system's reason, by joining strings;
 * arguments go in unchecked and unquoted unless the text here adds the quotes.
 */
#include "base/messages.h"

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
// Does not test whether why is a failure.
std::string SystemFailure(const std::string& what, const os::Status& why) {
  return what + ": " + why.message();
}
}  // namespace msg
