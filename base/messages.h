// The messages every program shares, exactly as the user sees them: streams
// and files, names, modules, the registry, and the one shape of a message
// that gives the system's reason ("what: words"). The engine's own are in
// compress/engine_errors.h; each program's own (the archiver's, the setup's,
// the uninstaller's) and the GUI library's stay beside their code, and each
// such header says so.
#pragma once

#include <string>

#include "base/os_status.h"

namespace msg {
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
inline constexpr const char* kStreamSeek = "Stream seek error";
inline constexpr const char* kReadOnlyStream = "Can't write to a read-only stream";
std::string NameNeedsUtf8(const std::string& name);
std::string CannotCreateFile(const std::string& path);
std::string CannotOpenFile(const std::string& path);
std::string ResourceNotFound(const std::string& name);
std::string CouldNotLoadModule(const std::string& module);
// What failed and the system's words for why: "out.arc: cannot write: No
// space left on device".
std::string SystemFailure(const std::string& what, const os::Status& why);
// Directories, files and the registry, as the platform's layer raises them.
inline constexpr const char* kCannotCreateDir = "Unable to create directory";
inline constexpr const char* kFileInTheWay = "a file of that name is in the way";
inline std::string FailedToSetData(const std::string& name) {
  return "Failed to set data for '" + name + "'";
}
inline std::string InvalidDataType(const std::string& name) {
  return "Invalid data type for '" + name + "'";
}
}  // namespace msg
