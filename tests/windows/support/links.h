// Symbolic links for the tests, made as the file system holds them. Wine's
// CreateSymbolicLink makes nothing, and a link on the Unix side is what Wine
// itself meets in a prefix, so under Wine the link is made there, with the
// symlink system call; on Windows, with CreateSymbolicLink.
#pragma once

#include <string>
#include <utility>

// Makes link (a full Windows path) pointing at target, a path relative to the
// link's directory ("..\outside\victim.txt"). Raises std::runtime_error when
// it cannot.
void MakeSymbolicLink(const std::string& link, const std::string& target, bool directory);
// Removes the link itself (under Wine the program's own calls would remove
// what a link to a file points at, and refuse a link to a directory).
void RemoveSymbolicLink(const std::string& link, bool directory);

// A link made for one test and removed at its end, before its directories.
class ScopedLink {
 public:
  ScopedLink(std::string link, const std::string& target, bool directory)
      : link_(std::move(link)), directory_(directory) {
    MakeSymbolicLink(link_, target, directory);
  }
  ~ScopedLink() { RemoveSymbolicLink(link_, directory_); }
  ScopedLink(const ScopedLink&) = delete;
  ScopedLink& operator=(const ScopedLink&) = delete;

 private:
  std::string link_;
  bool directory_;
};
