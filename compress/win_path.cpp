/*
 * Splits, compares and walks Windows paths purely as text; the disk is consulted only through the
 * exists callback that the caller passes in. The splitting functions differ in which delimiters
 * they accept and whether they keep the last one, and the two directory walks rely on those
 * differences to know where to stop.
 */
#include "compress/win_path.h"

#include <algorithm>
#include <string_view>

// Keeps the delimiter, so with the same delimiters this and FileNamePart join back into the path:
// "a\b.txt" gives "a\" and "b.txt".
std::string DirectoryPart(const std::string& path, const char* delimiters) {
  const size_t cut = path.find_last_of(delimiters);
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string FileNamePart(const std::string& path, const char* delimiters) {
  const size_t cut = path.find_last_of(delimiters);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ExtractFileDir(const std::string& path) {
  const size_t cut = path.find_last_of(kWin32Delimiters);
  if (cut == std::string::npos) return {};
  // The root keeps its backslash, since "C:" alone means the drive's current directory: "C:\f"
  // gives "C:\", but "C:\a\f" gives "C:\a".
  if (path[cut] == ':' || (cut == 2 && path[1] == ':'))
    return path.substr(0, cut + 1);  // "C:" / "C:\"
  return path.substr(0, cut);
}

std::string ParentDirectory(const std::string& path) {
  const size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string WithoutTrailingSeparators(std::string path, const char* separators) {
  // Stopping at three characters keeps "C:\" whole.
  while (path.size() > 3 &&
         std::string_view(separators).find(path.back()) != std::string_view::npos)
    path.pop_back();
  return path;
}

std::string UpperAZ(std::string text) {
  for (char& c : text) c = UpperAZ(c);
  return text;
}

int CompareFileNames(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 128 up sort after ASCII whether or not char is signed.
    const auto x = static_cast<unsigned char>(UpperAZ(a[i]));
    const auto y = static_cast<unsigned char>(UpperAZ(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// kStoredName: a loop, so that a path thousands of directories deep cannot
// exhaust the stack; every directory on the way is a prefix of dir.
void StoredNameWalk(const std::string& dir, const std::function<bool(const std::string&)>& exists,
                    std::vector<std::string>& missing) {
  size_t n = dir.size();
  while (n > 0) {
    if (dir[n - 1] == '\\' || dir[n - 1] == '/') --n;
    // Under three characters only a drive such as "C:" or a very short name is left, and the walk
    // ends. "C:\a\b" tries itself, then "C:\a", then stops.
    if (n < 3 || exists(dir.substr(0, n))) break;
    missing.push_back(dir.substr(0, n));
    const size_t parent = DirectoryPart(dir.substr(0, n), kStoredNameDelimiters).size();
    // A doubled delimiter can give a parent no shorter than the path, and the loop would then
    // never end.
    if (parent >= n) break;
    n = parent;
  }
}

void Win32PathWalk(const std::string& dir, const std::function<bool(const std::string&)>& exists,
                   std::vector<std::string>& missing) {
  for (std::string d = WithoutTrailingSeparators(dir, kBackslash); !d.empty() && !exists(d);) {
    missing.push_back(d);
    std::string parent = ParentDirectory(d);
    // The parent of "C:\a" is "C:", two characters long, so the drive itself is not listed as
    // missing.
    if (parent.size() < 3 || parent == d) break;
    d = std::move(parent);
  }
}

}  // namespace

std::vector<std::string> MissingDirectories(const std::string& dir, TDirectoryWalk walk,
                                            const std::function<bool(const std::string&)>& exists) {
  std::vector<std::string> missing;
  if (walk == TDirectoryWalk::kStoredName)
    StoredNameWalk(dir, exists, missing);
  else
    Win32PathWalk(dir, exists, missing);
  // Both walks collect the deepest directory first; callers create them in order and need the
  // parents first.
  std::reverse(missing.begin(), missing.end());
  return missing;
}
