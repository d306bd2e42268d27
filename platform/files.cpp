#include "platform/files.h"

#include <windows.h>

#include "compress/os_seam.h"

namespace {
char UpperAZ(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

// The engine's seam already answers both questions.
bool DirectoryExists(const std::string& path) { return os::DirectoryExists(path); }

bool FileExists(const std::string& path) { return os::FileExists(path); }

std::string ExtractFileDir(const std::string& path) {
  const size_t slash = path.find_last_of("\\:");
  if (slash == std::string::npos) return {};
  if (path[slash] == ':' || (slash == 2 && path[1] == ':'))
    return path.substr(0, slash + 1);  // "C:" / "C:\"
  return path.substr(0, slash);
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) throw ECannotCreateDir(msg::kCannotCreateDir);
  std::string dir = path;
  while (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  if (DirectoryExists(dir)) return true;
  const std::string parent = ExtractFileDir(dir);
  if (!parent.empty() && parent != dir) ForceDirectories(parent);
  CreateDirectoryA(dir.c_str(), nullptr);
  return DirectoryExists(dir);
}

int CompareFileNames(const std::string& a, const std::string& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(UpperAZ(a[i]));
    const unsigned char y = static_cast<unsigned char>(UpperAZ(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::vector<std::string> SubdirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  const std::string pattern = directory + (directory.back() == '\\' ? "*" : "\\*");
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = fd.cFileName;
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
      names.push_back(name);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return names;
}

std::string WindowsDirectoryWithBackslash() {
  char buffer[260] = {};
  GetWindowsDirectoryA(buffer, sizeof buffer);
  buffer[256] = '\0';  // at most 256 characters
  return std::string(buffer) + "\\";
}
