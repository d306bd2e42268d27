// Tests and creation of directories. The path and name helpers they use
// (ExtractFileDir, SameFileName ...) are compress/win_path.h's, included here
// for every user of this header.
#pragma once

#include <string>
#include <vector>

#include "compress/exceptions.h"
#include "compress/win_path.h"

class ECannotCreateDir : public Exception {
 public:
  explicit ECannotCreateDir(const std::string& message) : Exception(message) {}
};

namespace msg {
inline constexpr const char* kCannotCreateDir = "Unable to create directory";
}

// True when the path exists and has the directory attribute.
bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);
// Creates the directory with every missing parent, from the outermost one
// inwards (TDirectoryWalk::kWin32Path); the outcome of each level is not
// checked (the result says whether the directory exists at the end). An
// empty path raises ECannotCreateDir.
bool ForceDirectories(const std::string& path);

// The Windows directory as the system reports it (read into a 260-byte
// buffer, at most 256 characters), with one backslash appended.
std::string WindowsDirectoryWithBackslash();

// Names of the subdirectories of a directory (not "." and "..").
std::vector<std::string> SubdirectoryNames(const std::string& directory);
