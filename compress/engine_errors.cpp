/*
 * Joins fixed wording with a caller's string, copied in whole and unescaped, into the error texts
 * that can't be constants.
 */
#include "compress/engine_errors.h"

namespace msg {
std::string UnrecognizedMethod(const std::string& id) {
  return "Unrecognized compression method: \"" + id + "\" in header";
}
std::string UnsafeFileName(const std::string& stored_name) {
  return "Unsafe file name in archive: \"" + stored_name +
         "\" would be written outside the target directory";
}
// The name comes last and unquoted, however long it is.
std::string FileNameTooLong(const std::string& stored_name) {
  return "File name too long for the archive: " + stored_name;
}
}  // namespace msg
