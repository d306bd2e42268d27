#include "platform/files.h"

#include <windows.h>

#include "compress/os_seam.h"

// The engine's seam already answers both questions.
bool DirectoryExists(const std::string& path) { return os::DirectoryExists(path); }

bool FileExists(const std::string& path) { return os::FileExists(path); }

bool ForceDirectories(const std::string& path) {
  if (path.empty()) throw ECannotCreateDir(msg::kCannotCreateDir);
  for (const std::string& dir : MissingDirectories(path, TDirectoryWalk::kWin32Path, DirectoryExists))
    os::MakeDirectory(dir);
  return DirectoryExists(WithoutTrailingSeparators(path, kBackslash));
}

std::vector<std::string> SubdirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  const std::string pattern = JoinPath(directory, "*");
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
