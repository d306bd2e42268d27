// Tests and creation of directories, and file-name comparison (without regard
// to the case of the letters A to Z).
#pragma once

#include <string>
#include <vector>

#include "compress/exceptions.h"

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
// inwards; the outcome of each level is not checked (the result says whether
// the directory exists at the end). An empty path raises ECannotCreateDir.
bool ForceDirectories(const std::string& path);
// The path without its last component (and without the backslash before it).
std::string ExtractFileDir(const std::string& path);

int CompareFileNames(const std::string& a, const std::string& b);
inline bool SameFileName(const std::string& a, const std::string& b) {
  return CompareFileNames(a, b) == 0;
}

// The Windows directory as the system reports it (read into a 260-byte
// buffer, at most 256 characters), with one backslash appended.
std::string WindowsDirectoryWithBackslash();

// Names of the subdirectories of a directory (not "." and "..").
std::vector<std::string> SubdirectoryNames(const std::string& directory);
