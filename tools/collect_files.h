// The files that `a` is asked to add: each named file, and every file below
// each named directory in sorted order, depth first. A symbolic link is
// taken under its own path (the file or directory it points to is read);
// a dangling link, a loop of links or of directories, and anything that is
// not a regular file (a device, a pipe) is reported by name and skipped.
// Directories are walked with a stack, not by recursion.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct InputFile {
  std::string path;         // to open, on this system
  std::string stored_name;  // below the archive's root, with backslashes
  int64_t size = 0;
  bool directory = false;  // a directory itself, when asked for
};

// Paths are taken below base when it is not empty, and stored as given
// (without base). Every problem goes to report, with the path it is about.
// With directories, each directory walked (but the root of a walk that has
// no name to store) comes before what is below it.
std::vector<InputFile> CollectFiles(const std::vector<std::string>& paths, const std::string& base,
                                    const std::function<void(const std::string&)>& report,
                                    bool with_directories = false);
